// The component lifecycle: wake-up, enable, first frame, updates, deferred destroy.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/instantiate.h"
#include "tests/support/engine_test.h"
#include "tests/support/probe.h"

using engine::Ref;
using testing::ElementsAre;
using testing_support::Journal;
using testing_support::Probe;

namespace {

class LifecycleTest : public testing_support::EngineTest {
 protected:
  // The journal is shared by all tests in the process, so it is cleared here, or entries of an
  // earlier test would break the exact comparisons.
  LifecycleTest() {
    testing_support::RegisterTestTypes();
    Journal().clear();
  }
};

// Awake and OnEnable run inside AddComponent, before any frame. Start waits for the first frame
// and runs once, so the second frame adds only Update and LateUpdate.
TEST_F(LifecycleTest, WakesAtOnceAndStartsBeforeTheFirstUpdateOfTheNextFrame) {
  auto& probe = Create("a").AddComponent<Probe>();
  EXPECT_THAT(Journal(), ElementsAre("a.Awake", "a.OnEnable"));
  EXPECT_FALSE(probe.HasStarted());
  Frames(2);
  EXPECT_THAT(Journal(), ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                     "a.Update", "a.LateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
  auto& object = Create("a");
  object.SetActive(false);
  object.AddComponent<Probe>();
  // Not even Awake runs while the object is inactive, however many frames pass.
  Frames(3);
  EXPECT_TRUE(Journal().empty());

  object.SetActive(true);
  EXPECT_THAT(Journal(), ElementsAre("a.Awake", "a.OnEnable"));
  Frames(1);
  EXPECT_THAT(Journal(),
              ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"));

  Journal().clear();
  object.SetActive(false);
  Frames(1);
  // The frame after deactivation adds no Update or LateUpdate, only the single OnDisable.
  EXPECT_THAT(Journal(), ElementsAre("a.OnDisable"));
}

TEST_F(LifecycleTest, ChildOfInactiveParentFollowsTheParent) {
  auto& parent = Create("p");
  parent.SetActive(false);
  auto& child = Create("c");
  child.AddComponent<Probe>();
  Journal().clear();
  // The child was awake and enabled on its own. Moving it under an inactive parent disables it at
  // once, though its own active flag is untouched.
  child.GetTransform().SetParent(&parent.GetTransform());
  EXPECT_FALSE(child.IsActiveInHierarchy());
  EXPECT_THAT(Journal(), ElementsAre("c.OnDisable"));
  parent.SetActive(true);
  EXPECT_TRUE(child.IsActiveInHierarchy());
  // Awake does not run again: waking happens once, while enabling can repeat.
  EXPECT_THAT(Journal(), ElementsAre("c.OnDisable", "c.OnEnable"));
}

TEST_F(LifecycleTest, DisabledComponentWakesButDoesNotRunUntilEnabled) {
  auto& object = Create("a");
  // The object is inactive while the component is added, because on an active one AddComponent
  // would enable the probe before SetEnabled(false) could stop it.
  object.SetActive(false);
  auto& probe = object.AddComponent<Probe>();
  probe.SetEnabled(false);
  object.SetActive(true);
  Frames(2);
  EXPECT_THAT(Journal(), ElementsAre("a.Awake"));

  probe.SetEnabled(true);
  Frames(1);
  EXPECT_THAT(Journal(),
              ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"));
}

TEST_F(LifecycleTest, CopySpawnedDuringAnUpdateWakesInsideTheSpawnAndRunsNextFrame) {
  auto templ = engine::SceneObject::CreateDetached("copy");
  templ->AddComponent<Probe>();
  auto& spawner = Create("spawner").AddComponent<Probe>();
  // Gets the spawner's Start out of the way, so that the journal below begins with its Update.
  Frames(1);
  Journal().clear();

  spawner.onUpdate = [&] {
    Journal().push_back("spawn begins");
    engine::Instantiate(*templ);
    Journal().push_back("spawn ends");
    // Dropping the hook limits the test to one copy, since the spawner updates again in the next
    // frame.
    spawner.onUpdate = nullptr;
  };
  Frames(1);
  EXPECT_THAT(Journal(), ElementsAre("spawner.Update", "spawn begins", "copy.Awake",
                                     "copy.OnEnable", "spawn ends", "spawner.LateUpdate"));
  Journal().clear();
  Frames(1);
  // Every Start comes before the first Update of the frame, then all updates run, then all late
  // updates.
  EXPECT_THAT(Journal(), ElementsAre("copy.Start", "spawner.Update", "copy.Update",
                                     "spawner.LateUpdate", "copy.LateUpdate"));
}

TEST_F(LifecycleTest, ExecutionOrderDecidesWhoWakesFirstInASceneLoad) {
  // Objects made by the builder do not wake one by one as they would through Create. They wake
  // after it returns, sorted by execution order, so the object created second goes first.
  Eng().LoadSceneFrom("ordered", [](engine::Scene& scene) {
    scene.CreateObject("late").AddComponent<Probe>();
    scene.CreateObject("early").AddComponent<testing_support::EarlyProbe>();
  });
  EXPECT_THAT(Journal(),
              ElementsAre("early.Awake", "early.OnEnable", "late.Awake", "late.OnEnable"));
  Journal().clear();
  Frames(1);
  // The two Start calls fill entries 0 and 1, so the updates begin at entry 2.
  EXPECT_EQ(Journal().at(2), "early.Update");
  EXPECT_EQ(Journal().at(3), "late.Update");
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndEmptiesRefs) {
  auto& victim = Create("victim");
  // The Ref notices the death of its target, where a plain pointer or the victim reference would
  // dangle.
  Ref<Probe> ref = &victim.AddComponent<Probe>();
  auto& killer = Create("killer").AddComponent<Probe>();
  Frames(1);
  Journal().clear();

  killer.onUpdate = [&] {
    engine::Destroy(&victim);
    EXPECT_TRUE(ref) << "still alive until the end of the frame";
    killer.onUpdate = nullptr;
  };
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.Get(), nullptr);
  // Get() and the bool test report a dead target quietly, but going through the arrow throws.
  EXPECT_THROW((void)ref->GetName(), engine::DeadReferenceError);
  EXPECT_EQ(Journal().back(), "victim.OnDestroy");
  // OnDisable is looked up anywhere in the journal, since the killer's own calls in that frame are
  // recorded there too.
  EXPECT_NE(std::find(Journal().begin(), Journal().end(), "victim.OnDisable"), Journal().end());

  Journal().clear();
  Frames(1);
  EXPECT_THAT(Journal(), ElementsAre("killer.Update", "killer.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
  auto& object = Create("a");
  Ref<Probe> probe = &object.AddComponent<Probe>();
  engine::Destroy(probe);
  Frames(1);
  EXPECT_FALSE(probe);
  // The probe is gone and one component remains, so the object itself lives on.
  EXPECT_EQ(object.Components().size(), 1u);
}

class Thrower : public engine::Behaviour {
 public:
  void Update() override { throw std::runtime_error("boom in update"); }
};

TEST_F(LifecycleTest, ThrowingCallbackIsLoggedAndTheFrameGoesOn) {
  Create("bad").AddComponent<Thrower>();
  Create("good").AddComponent<Probe>();
  Frames(2);
  // One entry for each of the two frames: a component that throws is not switched off, it runs
  // again in the next frame.
  EXPECT_EQ(log_.Count("boom in update"), 2);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "good.Update"), 2);
  const auto entries = log_.Entries();
  // The log entry names the object whose callback failed, which is how a message leads back to the
  // content.
  EXPECT_EQ(entries.front().contextName, "bad");
}

class Counter : public engine::Behaviour {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};

TEST_F(LifecycleTest, OnlyComponentsThatUpdateJoinTheUpdateList) {
  // A bare Behaviour does not override Update, so it is never listed, and the list ends at 1 and
  // not 2.
  Create("plain").AddComponent<engine::Behaviour>();
  auto& counter = Create("counter").AddComponent<Counter>();
  EXPECT_EQ(Eng().UpdateListSize(), 0) << "a component joins the list with its first frame";
  Frames(3);
  EXPECT_EQ(Eng().UpdateListSize(), 1);
  EXPECT_EQ(counter.updates, 3);
}

TEST_F(LifecycleTest, SceneReloadHappensAtTheEndOfTheFrame) {
  // Counts runs of the builder: one for LoadSceneNow and one for the reload, hence 2 at the end.
  int builds = 0;
  const int index = Eng().AddSceneSource({"level", [&](engine::Scene& scene) {
                                            ++builds;
                                            scene.CreateObject("thing").AddComponent<Probe>();
                                          }});
  Eng().LoadSceneNow(index);
  // The rebuilt scene has an object of the same name, so only a Ref to the first one can show that
  // it was really replaced.
  Ref<engine::SceneObject> first = ActiveScene().FindObject("thing");
  Eng().ReloadScene();
  EXPECT_TRUE(first) << "reload waits for the end of the frame";
  Frames(1);
  EXPECT_FALSE(first);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(ActiveScene().GetName(), "level");
  ASSERT_NE(ActiveScene().FindObject("thing"), nullptr);
}

}  // namespace
