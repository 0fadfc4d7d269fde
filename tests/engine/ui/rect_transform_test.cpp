// Rectangles of UI elements: anchors, pivots, offsets, scale, nesting, and the canvas that covers
// the screen.

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/ui/ui_fixture.h"

namespace ui_test {
namespace {

using engine::Rect;
using engine::Vec2;

// Sets up rect transforms under a canvas and compares the screen rectangles they compute with
// values worked out by hand, then checks the reverse direction, where a size or a screen point is
// given and the offsets have to follow. The canvas tests cover who owns a canvas's rectangle: the
// screen for a top-level one, its own transform for a nested one. The last test holds the draw
// list to the same rectangles and group alphas that each element reports for itself.
struct RectCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  float scale;
  Rect expected;  // on the 1000 x 2000 screen
};

class RectTransformTest : public UiTest {};

TEST_F(RectTransformTest, ScreenRectFollowsAnchorsPivotOffsetAndScale) {
  // The anchors span a box in the parent, sizeDelta is added to that box's size, and the pivot
  // sits at its own fraction of the box plus anchoredPosition. First case: the pivot is at (500 +
  // 10, 1000 + 20) = (510, 1020), and half of 100 x 50 back from there is (460, 995). Stretched
  // case: 1000 - 40 = 960 wide. Scale grows the rect about the pivot, which stays in place.
  const RectCase cases[] = {
      {"centre anchor, centre pivot",
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {10, 20},
       {100, 50},
       1,
       {460, 995, 100, 50}},
      {"stretched with margins",
       {0, 0},
       {1, 1},
       {.5f, .5f},
       {0, 0},
       {-40, -60},
       1,
       {20, 30, 960, 1940}},
      {"top-right corner, pivot at its own top-right",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -20},
       {200, 100},
       1,
       {790, 1880, 200, 100}},
      {"bottom strip stretched across",
       {0, 0},
       {1, 0},
       {.5f, 0},
       {0, 50},
       {-100, 80},
       1,
       {50, 50, 900, 80}},
      {"anchor box inside the parent, pivot bottom-left",
       {.25f, .5f},
       {.75f, .5f},
       {0, 0},
       {5, 0},
       {0, 30},
       1,
       {255, 1000, 500, 30}},
      {"scaled about the pivot",
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {0, 0},
       {100, 100},
       2,
       {400, 900, 200, 200}},
      {"scaled about a corner pivot",
       {0, 0},
       {0, 0},
       {0, 0},
       {100, 100},
       {100, 50},
       3,
       {100, 100, 300, 150}},
  };
  engine::SceneObject& canvas = MakeCanvas();
  for (const RectCase& c : cases) {
    engine::SceneObject& e = Element(canvas, c.name, {});
    engine::RectTransform& t = RectOf(e);
    t.anchorMin = c.anchorMin;
    t.anchorMax = c.anchorMax;
    t.pivot = c.pivot;
    t.anchoredPosition = c.anchoredPosition;
    t.sizeDelta = c.sizeDelta;
    t.SetLocalScale({c.scale, c.scale, 1});
    ExpectRect(t.GetScreenRect(), c.expected, c.name);
    // The canvas is the parent and covers exactly this rect, so the overload that is handed the
    // parent's rect must agree with the one that finds it.
    ExpectRect(t.GetScreenRect(Rect{0, 0, 1000, 2000}), c.expected,
               std::string(c.name) + ", from the parent's rect");
  }
}

TEST_F(RectTransformTest, ChildAnchorsMeasureAgainstTheParentRect) {
  engine::SceneObject& canvas = MakeCanvas();
  engine::SceneObject& panel = Element(canvas, "panel", {100, 200, 400, 300});
  engine::SceneObject& right = Element(panel, "rightHalf", {});
  engine::RectTransform& t = RectOf(right);
  t.anchorMin = {0.5f, 0};
  t.anchorMax = {1, 1};
  t.sizeDelta = {0, 0};
  t.anchoredPosition = {0, 0};
  ExpectRect(t.GetScreenRect(), {300, 200, 200, 300}, "right half");
  // The local rect is measured from the panel's lower left corner, so the panel's own (100, 200)
  // drops out.
  ExpectRect(t.GetLocalRect(), {200, 0, 200, 300}, "local rect");
  ExpectRect(t.GetScreenRect(RectOf(panel).GetScreenRect()), {300, 200, 200, 300},
             "from the parent's rect");

  // Moving the panel moves the child; a size set on stretched anchors is kept as a delta.
  RectOf(panel).anchoredPosition = {0, 0};
  ExpectRect(t.GetScreenRect(), {200, 0, 200, 300}, "after moving the panel");
  // The anchors span 200 x 300 of the panel, so the stored deltas are 150 - 200 = -50 and 100 -
  // 300 = -200.
  t.SetSize({150, 100});
  EXPECT_NEAR(t.sizeDelta.x, -50.0f, 1e-4f);
  EXPECT_NEAR(t.sizeDelta.y, -200.0f, 1e-4f);
  EXPECT_NEAR(t.GetSize().x, 150.0f, 1e-4f);
  EXPECT_NEAR(t.GetSize().y, 100.0f, 1e-4f);
}

TEST_F(RectTransformTest, ScreenPositionPutsThePivotOnAScreenPoint) {
  engine::SceneObject& canvas = MakeCanvas();
  engine::SceneObject& panel = Element(canvas, "panel", {100, 200, 400, 300});
  // The panel now covers {100, 200, 800, 600}, so the pointer's anchors centre on (500, 500).
  // Using the unscaled size would put the pivot elsewhere.
  RectOf(panel).SetLocalScale({2, 2, 1});  // the panel's rect on screen is scaled
  engine::SceneObject& pointer = Element(panel, "pointer", {0, 0, 40, 40});
  engine::RectTransform& t = RectOf(pointer);
  t.anchorMin = {0.25f, 0.5f};
  t.anchorMax = {0.75f, 0.5f};
  t.pivot = {0.5f, 0.5f};
  // The points include one outside the panel and one with fractions: the position is neither
  // clamped to the parent nor rounded.
  for (const Vec2 point : {Vec2{640, 480}, Vec2{0, 0}, Vec2{999.5f, 1999.5f}}) {
    t.SetScreenPosition(point);
    EXPECT_NEAR(t.GetScreenRect().Center().x, point.x, 1e-3f);
    EXPECT_NEAR(t.GetScreenRect().Center().y, point.y, 1e-3f);
    EXPECT_NEAR(t.GetScreenPosition().x, point.x, 1e-3f);
    EXPECT_NEAR(t.GetScreenPosition().y, point.y, 1e-3f);
  }
  // A pivot at a corner puts that corner on the point.
  t.pivot = {0, 1};
  t.SetScreenPosition({300, 400});
  EXPECT_NEAR(t.GetScreenRect().x, 300.0f, 1e-3f);
  // y goes up, so the upper edge is y plus height.
  EXPECT_NEAR(t.GetScreenRect().y + t.GetScreenRect().height, 400.0f, 1e-3f);
}

TEST_F(RectTransformTest, TopLevelCanvasCoversTheScreen) {
  engine::SceneObject& canvas = MakeCanvas();
  engine::RectTransform& t = RectOf(canvas);
  ExpectRect(canvas.GetComponent<engine::Canvas>()->GetScreenRect(), {0, 0, 1000, 2000},
             "canvas after wake-up");

  // Authored offsets on a top-level canvas are undone by the layout pass.
  t.anchoredPosition = {30, 40};
  t.sizeDelta = {-100, 0};
  engine::SceneObject& full = Element(canvas, "full", {});
  RectOf(full).anchorMax = {1, 1};
  RectOf(full).sizeDelta = {0, 0};
  engine::Canvas::ForceUpdateCanvases();
  ExpectRect(t.GetScreenRect(), {0, 0, 1000, 2000}, "canvas after the layout pass");

  // A new screen size reaches every element measured against it.
  engine::Canvas::SetScreenSize({720, 1280});
  // No layout pass runs after the size change; the child's rect must follow without one.
  ExpectRect(RectOf(full).GetScreenRect(), {0, 0, 720, 1280}, "stretched child");
  EXPECT_TRUE(canvas.GetComponent<engine::Canvas>()->IsRootCanvas());
}

TEST_F(RectTransformTest, NestedCanvasKeepsItsOwnRect) {
  engine::SceneObject& canvas = MakeCanvas();
  engine::SceneObject& inner = Element(canvas, "inner", {10, 20, 300, 400});
  auto& innerCanvas = inner.AddComponent<engine::Canvas>();
  // The pass fits only top-level canvases to the screen. This one has a canvas above it, so its
  // authored rect must survive.
  engine::Canvas::ForceUpdateCanvases();
  EXPECT_FALSE(innerCanvas.IsRootCanvas());
  ExpectRect(innerCanvas.GetScreenRect(), {10, 20, 300, 400}, "nested canvas");
}

TEST_F(RectTransformTest, DrawListAgreesWithEachElementsOwnRectAndGroups) {
  // A mixed hierarchy: stretched and scaled panels, a plain transform in between, groups.
  engine::SceneObject& canvas = MakeCanvas();
  engine::SceneObject& panel = Element(canvas, "panel", {50, 60, 800, 900});
  RectOf(panel).anchorMax = {1, 1};
  RectOf(panel).sizeDelta = {-100, -200};
  RectOf(panel).SetLocalScale({0.5f, 0.75f, 1});
  panel.AddComponent<engine::CanvasGroup>().SetAlpha(0.5f);
  engine::SceneObject& a = ImageElement(panel, "a", {10, 20, 30, 40});
  RectOf(a).anchorMin = {0.5f, 0.5f};
  RectOf(a).anchorMax = {1, 1};
  // A parent that is not a rect transform: b below it has no parent rectangle to measure against.
  engine::SceneObject& plain =
      panel.GetTransform().AdoptChild(engine::SceneObject::CreateDetached("plain"));
  engine::SceneObject& b = ImageElement(plain, "b", {5, 5, 100, 100});
  RectOf(b).pivot = {0.3f, 0.7f};
  engine::SceneObject& c = ImageElement(a, "c", {1, 2, 3, 4});
  RectOf(c).SetLocalScale({2, 2, 1});
  auto& group = c.AddComponent<engine::CanvasGroup>();
  group.SetAlpha(0.5f);
  // Without this c would end up at 0.5 * 0.5 = 0.25 instead of 0.5.
  group.ignoreParentGroups = true;

  const auto elements = engine::UiSystem::Current().CollectElements();
  // Panel and plain carry no graphic, which leaves a, b and c. This check has to stop the test,
  // since elements[2] is read below.
  ASSERT_EQ(elements.size(), 3u);
  for (const engine::UiElement& e : elements) {
    ExpectRect(e.screenRect, e.graphic->GetScreenRect(), e.graphic->GetName());
    // Equal to the group alpha alone because the images' own colours are left opaque.
    EXPECT_FLOAT_EQ(e.color.a, engine::CanvasGroup::StateOf(e.graphic->GetSceneObject()).alpha)
        << e.graphic->GetName();
  }
  // Drawing order is depth first: c (under a) comes before b.
  EXPECT_EQ(elements[2].graphic->GetName(), "b");
  // The pivot is at (5, 5) on the screen; 0.3 and 0.7 of 100 back from there give (-25, -65). The
  // rect is not clipped at the screen's edge.
  ExpectRect(elements[2].screenRect, {-25, -65, 100, 100}, "below a plain transform: the screen");
}

}  // namespace
}  // namespace ui_test
