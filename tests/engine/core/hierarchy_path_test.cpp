// Hierarchy paths: the names from the root down, for messages about content.

#include <gtest/gtest.h>

#include "engine/core/hierarchy_path.h"
#include "tests/support/engine_test.h"

namespace {

class HierarchyPathTest : public testing_support::EngineTest {};

TEST_F(HierarchyPathTest, NamesTheAncestorsRootFirst) {
  engine::SceneObject& level = Create("Level");
  // AdoptChild takes over the detached object and returns a reference to it in its new place,
  // which serves as the parent of the next link.
  engine::SceneObject& group =
      level.GetTransform().AdoptChild(engine::SceneObject::CreateDetached("Enemies"));
  engine::SceneObject& head =
      group.GetTransform().AdoptChild(engine::SceneObject::CreateDetached("Head"));
  EXPECT_EQ(engine::HierarchyPath(level), "Level");
  EXPECT_EQ(engine::HierarchyPath(head), "Level/Enemies/Head");
  // Without a parent the path is just the object's own name, even when the object is in no scene.
  auto detached = engine::SceneObject::CreateDetached("Template");
  EXPECT_EQ(engine::HierarchyPath(*detached), "Template");
}

}  // namespace
