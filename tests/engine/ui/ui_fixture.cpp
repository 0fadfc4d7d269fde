/*
 * Gives each UI test the same screen size and an empty click log, and puts the former size back
 * afterwards. Tests build a canvas, hang elements below it, then tap; a tap is only queued until
 * the frame that follows handles it.
 */
#include "tests/engine/ui/ui_fixture.h"

namespace ui_test {

std::vector<std::string>& ClickLog() {
  static std::vector<std::string> log;
  return log;
}

UiTest::UiTest() : savedScreen_(engine::Canvas::ScreenSize()) {
  engine::Canvas::SetScreenSize({1000, 2000});
  ClickLog().clear();
}

UiTest::~UiTest() {
  engine::Canvas::SetScreenSize(savedScreen_);
}

engine::SceneObject& UiTest::MakeCanvas(const std::string& name, int sortingOrder) {
  engine::SceneObject& object = Eng().CreateObject(name, true);
  object.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
  return object;
}

engine::SceneObject& UiTest::Element(engine::SceneObject& parent, const std::string& name,
                                     const engine::Rect& rect) {
  engine::SceneObject& object =
      parent.GetTransform().AdoptChild(engine::SceneObject::CreateDetached(name, true));
  engine::RectTransform& t = RectOf(object);
  // With both anchors and the pivot on the parent's bottom-left corner, the position is a plain
  // offset and sizeDelta is the size itself; anchors set apart would add a share of the parent's
  // size.
  t.anchorMin = {0, 0};
  t.anchorMax = {0, 0};
  t.pivot = {0, 0};
  t.anchoredPosition = {rect.x, rect.y};
  t.sizeDelta = {rect.width, rect.height};
  return object;
}

engine::SceneObject& UiTest::ImageElement(engine::SceneObject& parent, const std::string& name,
                                          const engine::Rect& rect) {
  engine::SceneObject& object = Element(parent, name, rect);
  object.AddComponent<engine::Image>();
  return object;
}

engine::RectTransform& UiTest::RectOf(engine::SceneObject& object) {
  // Throws std::bad_cast for an object whose transform is not a RectTransform.
  return dynamic_cast<engine::RectTransform&>(object.GetTransform());
}

void UiTest::Tap(const engine::Vec2& point) {
  engine::EventSystem::Current().QueueTap(point);
  Frames(1);
}

}  // namespace ui_test
