// UI groups: combined alpha and flags down the hierarchy, and the colours a front end draws.

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/ui/ui_fixture.h"

namespace ui_test {
namespace {

using engine::CanvasGroup;
using engine::SceneObject;

// Nests groups inside each other and checks two results: the combined state from
// CanvasGroup::StateOf and the colour that reaches the draw list from UiSystem::CollectElements.
// Both are read again after a group changes, with no frame or layout pass in between, so the
// combined state has to follow a change at once.
class CanvasGroupTest : public UiTest {};

TEST_F(CanvasGroupTest, AlphaMultipliesDownTheHierarchyUntilAGroupIgnoresItsParents) {
  SceneObject& canvas = MakeCanvas();
  SceneObject& outer = Element(canvas, "outer", {0, 0, 100, 100});
  auto& outerGroup = outer.AddComponent<CanvasGroup>();
  outerGroup.SetAlpha(0.5f);
  SceneObject& inner = Element(outer, "inner", {0, 0, 100, 100});
  auto& innerGroup = inner.AddComponent<CanvasGroup>();
  innerGroup.SetAlpha(0.4f);
  SceneObject& leaf = Element(inner, "leaf", {0, 0, 10, 10});
  auto& label = leaf.AddComponent<engine::Text>();
  label.color = engine::Color{1, 0, 0, 0.5f};

  // 0.5 from outer times 0.4 from inner gives 0.2. The label's own colour is not part of the group
  // state.
  EXPECT_FLOAT_EQ(CanvasGroup::StateOf(leaf).alpha, 0.2f);
  EXPECT_FLOAT_EQ(CanvasGroup::StateOf(outer).alpha, 0.5f);
  auto drawnAlpha = [&] {
    // Only the leaf carries a graphic, hence one element. The -1 for an empty list avoids a bad
    // index and matches no expected alpha.
    const auto elements = engine::UiSystem::Current().CollectElements();
    EXPECT_EQ(elements.size(), 1u);
    return elements.empty() ? -1.0f : elements[0].color.a;
  };
  EXPECT_FLOAT_EQ(drawnAlpha(), 0.1f);  // the label's own alpha times both groups

  innerGroup.ignoreParentGroups = true;
  EXPECT_FLOAT_EQ(CanvasGroup::StateOf(leaf).alpha, 0.4f);
  innerGroup.ignoreParentGroups = false;
  innerGroup.SetEnabled(false);  // a disabled group has no effect
  EXPECT_FLOAT_EQ(CanvasGroup::StateOf(leaf).alpha, 0.5f);
  EXPECT_FLOAT_EQ(drawnAlpha(), 0.25f);
}

TEST_F(CanvasGroupTest, FlagsCombineAndAlphaIsClamped) {
  SceneObject& canvas = MakeCanvas();
  SceneObject& outer = Element(canvas, "outer", {0, 0, 100, 100});
  auto& outerGroup = outer.AddComponent<CanvasGroup>();
  SceneObject& inner = Element(outer, "inner", {0, 0, 100, 100});
  auto& innerGroup = inner.AddComponent<CanvasGroup>();

  outerGroup.SetInteractable(false);
  innerGroup.SetBlocksRaycasts(false);
  engine::GroupState state = CanvasGroup::StateOf(inner);
  EXPECT_FALSE(state.interactable);
  EXPECT_FALSE(state.blocksRaycasts);
  EXPECT_FALSE(state.TakesClicks());
  // Flags pass down, not up: inner's setting leaves its parent as it was.
  EXPECT_TRUE(CanvasGroup::StateOf(outer).blocksRaycasts);

  outerGroup.SetAlpha(1.5f);
  EXPECT_FLOAT_EQ(outerGroup.GetAlpha(), 1.0f);
  // Leaves outer at alpha 0, which the last check of this test depends on.
  outerGroup.SetAlpha(-0.5f);
  EXPECT_FLOAT_EQ(outerGroup.GetAlpha(), 0.0f);
  innerGroup.SetBlocksRaycasts(true);
  EXPECT_TRUE(CanvasGroup::StateOf(inner).blocksRaycasts);
  EXPECT_FALSE(CanvasGroup::StateOf(inner).TakesClicks());  // alpha 0 above it
}

}  // namespace
}  // namespace ui_test
