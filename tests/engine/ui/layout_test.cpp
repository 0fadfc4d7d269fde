// The row layout: placement of children by padding, spacing, alignment, size control and expansion,
// and when the layout pass runs.

#include <gtest/gtest.h>

#include "engine/assets/instantiate.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/layout_element.h"
#include "tests/engine/ui/ui_fixture.h"

namespace ui_test {
namespace {

using engine::HorizontalLayoutGroup;
using engine::Rect;
using engine::SceneObject;
using engine::TextAnchor;

class LayoutTest : public UiTest {
 protected:
  // A 500 x 100 row at (0, 0) with three children of 100x40, 50x60 and 80x20 authored at odd
  // places (the layout must move them).
  void BuildRow() {
    canvas = &MakeCanvas();
    row = &Element(*canvas, "row", {0, 0, 500, 100});
    group = &row->AddComponent<HorizontalLayoutGroup>();
    children = {&Element(*row, "c0", {300, 70, 100, 40}), &Element(*row, "c1", {7, 3, 50, 60}),
                &Element(*row, "c2", {0, 0, 80, 20})};
    RectOf(*children[1]).pivot = {0.5f, 0.5f};  // pivots do not change the placement
  }
  Rect ChildRect(int i) { return RectOf(*children[static_cast<size_t>(i)]).GetScreenRect(); }

  SceneObject* canvas = nullptr;
  SceneObject* row = nullptr;
  HorizontalLayoutGroup* group = nullptr;
  std::vector<SceneObject*> children;
};

struct RowCase {
  const char* name;
  std::function<void(HorizontalLayoutGroup&)> configure;
  Rect expected[3];
};

TEST_F(LayoutTest, RowPlacesChildrenByPaddingSpacingAlignmentAndExpansion) {
  const float third = 250.0f / 3.0f;  // spare width shared out among three slots
  const RowCase cases[] = {
      {"packed from the upper left",
       [](HorizontalLayoutGroup& g) {
         g.padding.left = 10;
         g.padding.top = 5;
         g.spacing = 20;
       },
       {{10, 55, 100, 40}, {130, 35, 50, 60}, {200, 75, 80, 20}}},
      {"centred as a whole",
       [](HorizontalLayoutGroup& g) {
         g.childAlignment = TextAnchor::MiddleCenter;
         g.spacing = 10;
       },
       {{125, 30, 100, 40}, {235, 20, 50, 60}, {295, 40, 80, 20}}},
      {"expanded slots, children kept at their size at the lower right",
       [](HorizontalLayoutGroup& g) {
         g.childAlignment = TextAnchor::LowerRight;
         g.spacing = 10;
         g.childForceExpandWidth = true;
       },
       {{third, 0, 100, 40}, {100 + third + 10 + third, 0, 50, 60}, {500 - 80, 0, 80, 20}}},
      {"children grown into expanded slots and the full height",
       [](HorizontalLayoutGroup& g) {
         g.padding = {10, 10, 10, 10};
         g.childControlWidth = g.childControlHeight = true;
         g.childForceExpandWidth = g.childForceExpandHeight = true;
       },
       {{10, 10, 100 + third, 80},
        {110 + third, 10, 50 + third, 80},
        {160 + 2 * third, 10, 80 + third, 80}}},
      {"right to left",
       [](HorizontalLayoutGroup& g) {
         g.reverseArrangement = true;
         g.childAlignment = TextAnchor::LowerLeft;
       },
       {{130, 0, 100, 40}, {80, 0, 50, 60}, {0, 0, 80, 20}}},
      {"controlled height without expansion keeps the height",
       [](HorizontalLayoutGroup& g) {
         g.childControlHeight = true;
         g.childAlignment = TextAnchor::MiddleLeft;
       },
       {{0, 30, 100, 40}, {100, 20, 50, 60}, {150, 40, 80, 20}}},
  };
  for (const RowCase& c : cases) {
    BuildRow();
    c.configure(*group);
    engine::Canvas::ForceUpdateCanvases();
    for (int i = 0; i < 3; ++i)
      ExpectRect(ChildRect(i), c.expected[i], std::string(c.name) + ", child " + std::to_string(i));
    Eng().DestroyImmediate(canvas);
  }
}

TEST_F(LayoutTest, InactiveAndIgnoredChildrenAreLeftOutAndPreferredSizesApply) {
  BuildRow();
  group->spacing = 10;
  children[0]->SetActive(false);
  auto& ignored = children[1]->AddComponent<engine::LayoutElement>();
  ignored.ignoreLayout = true;
  SceneObject& sized = Element(*row, "sized", {0, 0, 10, 10});
  auto& preferred = sized.AddComponent<engine::LayoutElement>();
  preferred.preferredWidth = 120;
  preferred.preferredHeight = 30;
  engine::Canvas::ForceUpdateCanvases();
  ExpectRect(ChildRect(1), {7 - 25, 3 - 30, 50, 60}, "ignored child stays where it was");
  ExpectRect(ChildRect(2), {0, 80, 80, 20}, "first laid-out child");
  // Preferred sizes count only where the row controls sizes.
  ExpectRect(RectOf(sized).GetScreenRect(), {90, 90, 10, 10}, "sized, not controlled");
  group->childControlWidth = group->childControlHeight = true;
  engine::Canvas::ForceUpdateCanvases();
  ExpectRect(RectOf(sized).GetScreenRect(), {90, 70, 120, 30}, "sized, controlled");

  // A child that becomes active again takes its place in the row.
  children[0]->SetActive(true);
  engine::Canvas::ForceUpdateCanvases();
  ExpectRect(ChildRect(0), {0, 60, 100, 40}, "reactivated child");
  ExpectRect(ChildRect(2), {110, 80, 80, 20}, "pushed along");
}

TEST_F(LayoutTest, LayoutRunsEveryFrameAndBeforeTaps) {
  BuildRow();
  group->spacing = 10;
  Frames(1);
  ExpectRect(ChildRect(2), {170, 80, 80, 20}, "after a frame");

  // A child spawned by code is placed by the next frame's pass, before its taps are dispatched.
  SceneObject& spawned = engine::Instantiate(*children[2], &row->GetTransform());
  spawned.AddComponent<engine::Image>();
  auto& handler = spawned.AddComponent<ClickRecorder>();
  Tap({265, 85});
  ASSERT_EQ(handler.clicks.size(), 1u);
  ExpectRect(RectOf(spawned).GetScreenRect(), {260, 80, 80, 20}, "spawned");

  // A disabled row leaves its children where they are.
  group->SetEnabled(false);
  RectOf(spawned).anchoredPosition = {400, 0};
  Frames(1);
  EXPECT_FLOAT_EQ(RectOf(spawned).GetScreenRect().x, 400.0f);
}

TEST_F(LayoutTest, NestedRowsLayOutParentsFirst) {
  SceneObject& root = MakeCanvas();
  SceneObject& outer = Element(root, "outer", {0, 0, 400, 100});
  auto& outerGroup = outer.AddComponent<HorizontalLayoutGroup>();
  outerGroup.childControlWidth = outerGroup.childForceExpandWidth = true;
  SceneObject& left = Element(outer, "left", {0, 0, 10, 100});
  SceneObject& right = Element(outer, "right", {0, 0, 10, 100});
  auto& innerGroup = right.AddComponent<HorizontalLayoutGroup>();
  innerGroup.childAlignment = TextAnchor::UpperRight;
  SceneObject& leaf = Element(right, "leaf", {0, 0, 20, 20});
  engine::Canvas::ForceUpdateCanvases();
  ExpectRect(RectOf(left).GetScreenRect(), {0, 0, 200, 100}, "left half");
  ExpectRect(RectOf(right).GetScreenRect(), {200, 0, 200, 100}, "right half");
  // The inner row used the right half's new width in the same pass.
  ExpectRect(RectOf(leaf).GetScreenRect(), {380, 80, 20, 20}, "leaf at the right half's corner");
}

}  // namespace
}  // namespace ui_test
