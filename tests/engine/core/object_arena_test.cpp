// The object arena: blocks in creation order, reuse by size, objects freed with their real size.

#include "engine/core/object_arena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/scene_object.h"
#include "tests/support/engine_test.h"

namespace {

namespace arena = engine::object_arena;

class ObjectArenaTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    if (arena::UsesSystemHeap()) GTEST_SKIP() << "sanitizer build: objects use the heap";
  }
};

TEST_F(ObjectArenaTest, BlocksFollowEachOtherAndFreedOnesAreReusedBySize) {
  void* a = arena::Allocate(40);  // rounded up to 48
  void* b = arena::Allocate(100);
  void* c = arena::Allocate(48);
  const auto at = [](void* p) { return reinterpret_cast<std::uintptr_t>(p); };
  // Unless a chunk ran out in between, each block starts where the previous one ended.
  if (at(b) > at(a)) {
    EXPECT_EQ(at(b) - at(a), 48u);
  }
  EXPECT_EQ(at(a) % 16, 0u);
  EXPECT_EQ(at(b) % 16, 0u);

  arena::Release(a, 40);
  void* other = arena::Allocate(100);
  EXPECT_NE(other, a) << "a block is only reused for its own size";
  arena::Release(other, 100);
  void* again = arena::Allocate(33);  // same 48-byte class
  EXPECT_EQ(again, a);

  const auto before = arena::GetStats().liveBlocks;
  arena::Release(again, 33);
  arena::Release(b, 100);
  arena::Release(c, 48);
  EXPECT_EQ(arena::GetStats().liveBlocks, before - 3);
}

TEST_F(ObjectArenaTest, LargeBlocksWorkToo) {
  auto* big = static_cast<unsigned char*>(arena::Allocate(5000));
  for (int i = 0; i < 5000; ++i) big[i] = static_cast<unsigned char>(i);
  EXPECT_EQ(big[4999], static_cast<unsigned char>(4999));
  arena::Release(big, 5000);
}

// Bigger than its base, so a delete with the base's size would put its block in the wrong list.
struct Payload : engine::Behaviour {
  double values[20] = {};
};

// A destroyed object hands every block back under the size of its most derived type, so making
// the same object again takes exactly the blocks it left.
TEST_F(ObjectArenaTest, DestroyedObjectsGiveBackEveryBlock) {
  const auto before = arena::GetStats().liveBlocks;
  std::vector<engine::SceneObject*> made;
  for (int i = 0; i < 50; ++i) {
    engine::SceneObject& o = Create("o" + std::to_string(i));
    o.AddComponent<Payload>().values[19] = i;
    made.push_back(&o);
  }
  EXPECT_GT(arena::GetStats().liveBlocks, before);
  for (engine::SceneObject* o : made) Eng().DestroyImmediate(o);
  EXPECT_EQ(arena::GetStats().liveBlocks, before);

  void* first = &Create("again").AddComponent<Payload>();
  Eng().DestroyImmediate(&static_cast<Payload*>(first)->GetSceneObject());
  void* second = &Create("again").AddComponent<Payload>();
  EXPECT_EQ(second, first) << "the component's block went back under the wrong size";
}

}  // namespace
