#pragma once
// GameUiTest: an engine test with a 1000 x 2000 screen and helpers that build the UI pieces the
// game's screens and widgets are made of (canvas, elements at exact rectangles, labels, buttons),
// tap the screen, and load small scenes from JSON text.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/rect_transform.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/support/engine_test.h"

namespace game_ui_test {

class GameUiTest : public testing_support::EngineTest {
 protected:
  GameUiTest();
  ~GameUiTest() override;

  /// A root object with a canvas (and a RectTransform).
  engine::SceneObject& MakeCanvas(const std::string& name = "Canvas");
  /// A child with a RectTransform at `rect`, measured from the parent rectangle's bottom-left
  /// corner (anchors and pivot at the bottom-left).
  engine::SceneObject& Element(engine::SceneObject& parent, const std::string& name,
                               const engine::Rect& rect = {0, 0, 100, 100});
  /// An element with a label that takes no taps.
  engine::Text& Label(engine::SceneObject& parent, const std::string& name);
  /// An element with an image (which takes the taps) and a button.
  engine::Button& ButtonAt(engine::SceneObject& parent, const std::string& name,
                           const engine::Rect& rect);
  static engine::RectTransform& RectOf(engine::SceneObject& object);
  static engine::Vec2 CenterOf(const engine::Component& component);

  /// A template: an object of no scene, kept until the test ends.
  engine::SceneObject& Template(const std::string& name, bool rect = true);

  /// Queues a tap at `point` and runs one frame.
  void Tap(const engine::Vec2& point);
  /// Queues a tap at the centre of `component`'s rectangle and runs one frame.
  void TapOn(const engine::Component& component) { Tap(CenterOf(component)); }

  /// Loads `json` (a scene document) into the active scene.
  void LoadScene(const std::string& json);
  /// The component T on the active scene's object named `name`.
  template <class T>
  T& Find(const std::string& name) {
    engine::SceneObject* object = ActiveScene().FindObject(name);
    if (object == nullptr) throw std::runtime_error("no object " + name);
    T* component = object->GetComponent<T>();
    if (component == nullptr) throw std::runtime_error("no such component on " + name);
    return *component;
  }

 private:
  engine::Vec2 savedScreen_;
  std::vector<std::unique_ptr<engine::SceneObject>> templates_;
};

}  // namespace game_ui_test
