#pragma once
// UiTest: an engine test with a 1000 x 2000 screen and helpers that build canvases and elements
// at exact screen rectangles. ClickRecorder is a click handler that notes every tap it gets.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/rect_transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_click_handler.h"
#include "tests/support/engine_test.h"

namespace ui_test {

/// Compares a rectangle field by field, naming `what` in a failure.
inline void ExpectRect(const engine::Rect& actual, const engine::Rect& expected,
                       const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
  EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
  EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

/// Names of the objects whose handlers were called, in call order, shared by a test.
std::vector<std::string>& ClickLog();

class ClickRecorder : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  void OnPointerClick(const engine::PointerEventData& data) override {
    clicks.push_back(data);
    ClickLog().push_back(GetName());
    if (throws) throw std::runtime_error("click handler failed");
  }
  std::vector<engine::PointerEventData> clicks;
  bool throws = false;
};

class UiTest : public testing_support::EngineTest {
 protected:
  UiTest();
  ~UiTest() override;

  /// A root object with a canvas (and a RectTransform).
  engine::SceneObject& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0);
  /// A child with a RectTransform placed at `rect`, measured from the parent rectangle's
  /// bottom-left corner.
  engine::SceneObject& Element(engine::SceneObject& parent, const std::string& name,
                               const engine::Rect& rect);
  /// An element carrying an image that takes clicks.
  engine::SceneObject& ImageElement(engine::SceneObject& parent, const std::string& name,
                                    const engine::Rect& rect);
  static engine::RectTransform& RectOf(engine::SceneObject& object);

  /// Queues a tap and runs one frame.
  void Tap(const engine::Vec2& point);

 private:
  engine::Vec2 savedScreen_;
};

}  // namespace ui_test
