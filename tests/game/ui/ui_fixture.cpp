/*
 * Sets up a fixed screen and builds UI objects at known rectangles, so that a tap at a computed
 * point lands on the element a test means. The constructor remembers the screen size before
 * changing it and the destructor puts it back. Children are handed to their parent, templates stay
 * with the fixture, and a tap needs a frame to be handled.
 */
#include "tests/game/ui/ui_fixture.h"

#include "engine/assets/asset_library.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

namespace game_ui_test {

GameUiTest::GameUiTest() : savedScreen_(engine::Canvas::ScreenSize()) {
  engine::Canvas::SetScreenSize({1000, 2000});
}

GameUiTest::~GameUiTest() {
  templates_.clear();
  engine::Canvas::SetScreenSize(savedScreen_);
}

engine::SceneObject& GameUiTest::MakeCanvas(const std::string& name) {
  engine::SceneObject& object = Eng().CreateObject(name, true);
  object.AddComponent<engine::Canvas>();
  return object;
}

engine::SceneObject& GameUiTest::Element(engine::SceneObject& parent, const std::string& name,
                                         const engine::Rect& rect) {
  engine::SceneObject& object =
      parent.GetTransform().AdoptChild(engine::SceneObject::CreateDetached(name, true));
  engine::RectTransform& t = RectOf(object);
  // With the anchors and the pivot in the corner, sizeDelta is the size itself: {100, 100, 100,
  // 50} spans 100 to 200 across and 100 to 150 up.
  t.anchorMin = {0, 0};
  t.anchorMax = {0, 0};
  t.pivot = {0, 0};
  t.anchoredPosition = {rect.x, rect.y};
  t.sizeDelta = {rect.width, rect.height};
  return object;
}

engine::Text& GameUiTest::Label(engine::SceneObject& parent, const std::string& name) {
  auto& text = Element(parent, name).AddComponent<engine::Text>();
  text.raycastTarget = false;
  return text;
}

engine::Button& GameUiTest::ButtonAt(engine::SceneObject& parent, const std::string& name,
                                     const engine::Rect& rect) {
  engine::SceneObject& object = Element(parent, name, rect);
  object.AddComponent<engine::Image>();
  return object.AddComponent<engine::Button>();
}

engine::RectTransform& GameUiTest::RectOf(engine::SceneObject& object) {
  // Throws std::bad_cast for an object whose transform is not a RectTransform.
  return dynamic_cast<engine::RectTransform&>(object.GetTransform());
}

engine::Vec2 GameUiTest::CenterOf(const engine::Component& component) {
  return RectOf(component.GetSceneObject()).GetScreenRect().Center();
}

engine::SceneObject& GameUiTest::Template(const std::string& name, bool rect) {
  templates_.push_back(engine::SceneObject::CreateDetached(name, rect));
  // The vector holds pointers, so references returned earlier survive its growth.
  return *templates_.back();
}

void GameUiTest::Tap(const engine::Vec2& point) {
  engine::EventSystem::Current().QueueTap(point);
  Frames(1);
}

void GameUiTest::LoadScene(const std::string& json) {
  Eng().GetSystem<engine::AssetLibrary>().LoadSceneText(json, "ui_test.json", ActiveScene());
}

}  // namespace game_ui_test
