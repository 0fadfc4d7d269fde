// The asynchronous path: work items run on the container's worker, only while the main thread
// waits for them, so game objects and the container's tables are never shared between running
// threads.

#include <gtest/gtest.h>

#include <thread>

#include "game/injection/auto_inject_target.h"
#include "game/injection/injector.h"
#include "tests/game/injection/injection_fixture.h"

namespace injection_test {
namespace {

using kantrel::Injector;

class AsyncInjectionTest : public InjectionTest {
 protected:
  /// An object with a Consumer that injects itself on the worker when it wakes.
  Consumer& SpawnAsync(const std::string& name) {
    engine::SceneObject& object = CreateInactive(name);
    auto& consumer = object.AddComponent<Consumer>();
    consumer.label = name;
    object.AddComponent<kantrel::AutoInjectTarget>().async = true;
    object.SetActive(true);
    return consumer;
  }
};

TEST_F(AsyncInjectionTest, InjectsOnTheWorkerBeforeTheNextFrame) {
  auto clock = std::make_shared<Clock>();
  Injector::Bind<Clock>(clock);
  Injector::Bind<IService>(std::make_shared<Service>(9));
  Consumer& consumer = SpawnAsync("async");
  // Queued, one item per component of the object (transform, consumer, target), not run: the
  // wake-up returned at once.
  EXPECT_EQ(consumer.injected, 0);
  EXPECT_EQ(Injector::PendingAsyncInjections(), 3);
  Frames(1);
  EXPECT_EQ(Injector::PendingAsyncInjections(), 0);
  EXPECT_EQ(consumer.injected, 1);
  EXPECT_EQ(consumer.clock, clock);
  ASSERT_NE(consumer.service, nullptr);
  EXPECT_EQ(consumer.service->Id(), 9);
  EXPECT_NE(consumer.injectedOn, std::this_thread::get_id());
}

// A build without threads: the same order and the same skipping of destroyed components, with
// the items run by the main thread when it joins them.
TEST_F(AsyncInjectionTest, WithoutThreadsTheMainThreadRunsTheQueueInOrderWhenItJoins) {
  Injector::SetAsyncOnMainThreadForTesting(true);
  Injector::Bind<Clock>(std::make_shared<Clock>());
  Consumer& first = SpawnAsync("first");
  Consumer& doomed = SpawnAsync("doomed");
  Consumer& last = SpawnAsync("last");
  EXPECT_EQ(Injector::PendingAsyncInjections(), 9);
  EXPECT_EQ(first.injected, 0);
  Eng().DestroyImmediate(&doomed.GetSceneObject());
  Frames(1);
  EXPECT_EQ(Injector::PendingAsyncInjections(), 0);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"first", "last"}));
  EXPECT_EQ(first.injectedOn, std::this_thread::get_id());
  EXPECT_EQ(last.injected, 1);
}

TEST_F(AsyncInjectionTest, MissingBindingsAreLoggedFromTheWorker) {
  Consumer& consumer = SpawnAsync("async");
  Injector::CompleteAsyncInjections();
  EXPECT_EQ(consumer.injected, 1);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"No type Tests.Clock in dependency map!",
                                                "No type Tests.IService in dependency map!"}));
}

TEST_F(AsyncInjectionTest, QueuedInjectionsRunInOrderBeforeALaterSynchronousOne) {
  SpawnAsync("first");
  SpawnAsync("second");
  engine::SceneObject& object = Create("sync");
  auto& sync = object.AddComponent<Consumer>();
  sync.label = "sync";
  Injector::InjectToSceneObject(object, false);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"first", "second", "sync"}));
}

TEST_F(AsyncInjectionTest, AComponentDestroyedBeforeItsTurnIsSkipped) {
  Consumer& consumer = SpawnAsync("doomed");
  Eng().DestroyImmediate(&consumer.GetSceneObject());
  Injector::CompleteAsyncInjections();
  EXPECT_TRUE(Journal().empty());
  EXPECT_EQ(Injector::PendingAsyncInjections(), 0);
}

TEST_F(AsyncInjectionTest, AFailureToQueueIsLoggedAndLeavesTheComponentUninjected) {
  Injector::SetAsyncQueueForTesting(
      [](std::function<void()>) { throw std::runtime_error("The worker pool is shutting down"); });
  Consumer& consumer = SpawnAsync("async");
  // One pair of errors for each of the object's three components.
  const std::vector<std::string> pair = {"Async injection failed! See error bellow.",
                                         "The worker pool is shutting down"};
  std::vector<std::string> expected;
  for (int i = 0; i < 3; ++i) expected.insert(expected.end(), pair.begin(), pair.end());
  EXPECT_EQ(Errors(), expected);
  EXPECT_EQ(Injector::PendingAsyncInjections(), 0);
  Frames(1);
  EXPECT_EQ(consumer.injected, 0);
}

TEST_F(AsyncInjectionTest, AFailureInsideTheQueuedInjectionIsNotReportedByTheContainer) {
  engine::SceneObject& object = CreateInactive("thrower");
  object.AddComponent<Thrower>();
  object.AddComponent<kantrel::AutoInjectTarget>().async = true;
  object.SetActive(true);
  Injector::CompleteAsyncInjections();
  EXPECT_EQ(Journal(), std::vector<std::string>{"thrower"});
  EXPECT_EQ(log_.CountContaining("Async injection failed!"), 0);
  EXPECT_EQ(Injector::PendingAsyncInjections(), 0);
}

TEST_F(AsyncInjectionTest, TheWorkerBuildsTheCachesWhenTheyAreStillAbsent) {
  EXPECT_FALSE(Injector::IsCacheBuilt());
  Consumer& consumer = SpawnAsync("first of the process");
  EXPECT_FALSE(Injector::IsCacheBuilt());
  Injector::CompleteAsyncInjections();
  EXPECT_TRUE(Injector::IsCacheBuilt());
  EXPECT_EQ(consumer.injected, 1);
}

}  // namespace
}  // namespace injection_test
