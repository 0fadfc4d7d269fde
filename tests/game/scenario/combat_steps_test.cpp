// Combat steps: the enemy group's shooting chain on the step's clock, its abort and its authoring
// gap; the tap-to-shoot switch and the player's hit; an actor's state playback and triggers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animation_controller_loader.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"
#include "game/enemies/animated_ragdoll_entity.h"
#include "game/scenario/animated_ragdoll_play_step.h"
#include "game/scenario/animated_ragdoll_trigger_step.h"
#include "game/scenario/switch_shooting_ability_step.h"
#include "tests/game/scenario/combat_fixture.h"

namespace scenario_test {
namespace {

using namespace CustomScenarioSteps;
using Names = std::vector<std::string>;

// Plays scenario steps against live objects and checks what they change, when they complete and
// what they log. In the group tests, noting weapons append to the shared `shots` list, and
// comparing its times with the moment of completion gives the pace of the chain. The actor tests
// build a door with one animation controller on the root and another on a child, then look at both
// after a play. The tolerance is one frame of a 60 Hz loop plus a rounding margin, because a timed
// event can only land on a frame.
constexpr double kTolerance = 1.0 / 60.0 + 1e-6;

// ---- EnemyGroupShootingStep -------------------------------------------------------------------

TEST_F(CombatStepsTest, AGroupWithoutALivingMemberCompletesInsideThePlay) {
  // The two ways a group loses its only member: a killed enemy still has its object, a destroyed
  // one does not. The step has to treat both as nobody left to shoot.
  struct Case {
    const char* name;
    void (*takeOut)(Enemy::GenericEnemy&);
  };
  const Case cases[] = {
      {"killed", [](Enemy::GenericEnemy& e) { e.Kill({}); }},
      {"destroyed", [](Enemy::GenericEnemy& e) { engine::Destroy(&e.GetSceneObject()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // PlayCounting adds to the fixture's counter, which outlives a pass of this loop, so each case
    // starts it from zero.
    completions = 0;
    Enemy::GenericEnemy& lone = Grunt(std::string("Lone-") + c.name);
    Squad squad = MakeSquad({&lone});
    c.takeOut(lone);
    Frames(1);
    PlayCounting(*squad.step);
    // No frame has run since the play, so a count of 1 means the completion was called before Play
    // returned.
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(squad.step->IsPlaying());
    // Sixty frames are one second, twice the squad's default delay of 0.5 s, so a shot or a second
    // completion left on a timer would show up by now.
    Frames(60);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(shots->empty());
  }
  EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

TEST_F(CombatStepsTest, ThreeShotsAtTheStepsDelayThenCompletionOneDelayLater) {
  // The delay differs from the fixture's default of 0.5 s, so the gaps measured below can only
  // come from this value. A braced list is evaluated left to right, which creates the grunts in
  // the order A, B, C.
  Squad squad = MakeSquad({&Grunt("A", -2), &Grunt("B"), &Grunt("C", 2)}, 0.4f);
  Frames(1);
  double completedAt = -1;
  squad.step->Play([&] {
    ++completions;
    completedAt = Now();
  });
  // The first shot is asked for inside the play.
  ASSERT_EQ(Shooters(), Names{"A"});
  EXPECT_TRUE(squad.step->IsPlaying());
  // With 0.4 s between events the shots fall at about 0, 0.4 and 0.8 s and the completion at 1.2
  // s, well inside the limit of 5 s.
  RunUntil([&] { return completions > 0; }, 5.0);

  ASSERT_EQ(Shooters(), (Names{"A", "B", "C"}));
  EXPECT_EQ(completions, 1);
  // Each gap is measured from the event before it and not from the play, so one frame of tolerance
  // is enough for each.
  EXPECT_NEAR((*shots)[1].time - (*shots)[0].time, 0.4, kTolerance);
  EXPECT_NEAR((*shots)[2].time - (*shots)[1].time, 0.4, kTolerance);
  EXPECT_NEAR(completedAt - (*shots)[2].time, 0.4, kTolerance);
  EXPECT_FALSE(squad.step->IsPlaying());
  // The group's own chain never started, and the walk is spent for good.
  EXPECT_FALSE(squad.group->ChainStarted());
  EXPECT_FALSE(squad.group->NextShot());
  // Longer than two delays: a chain that started over would have fired or completed again.
  Seconds(1.0);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

TEST_F(CombatStepsTest, StoppingLeavesTheChainRunning) {
  Squad squad = MakeSquad({&Grunt("A", -1), &Grunt("B", 1)});
  Frames(1);
  PlayCounting(*squad.step);
  // Stopping clears the playing state at once but cancels neither the pending shots nor the
  // callback: B still fires about 0.5 s after A, and the completion follows one delay later.
  squad.step->StopImmediately();
  EXPECT_FALSE(squad.step->IsPlaying());
  RunUntil([&] { return completions > 0; }, 5.0);
  EXPECT_EQ(Shooters(), (Names{"A", "B"}));
  EXPECT_EQ(completions, 1);
}

TEST_F(CombatStepsTest, ALevelEndStopsTheStepWithoutACompletionAndEndsTheShooting) {
  Squad squad = MakeSquad({&Grunt("A", -2), &Grunt("B"), &Grunt("C", 2)});
  Frames(1);
  PlayCounting(*squad.step);
  // Still inside the first delay of 0.5 s, so only A has been asked to shoot when the level ends.
  Seconds(0.1);
  rig.levelEnd->ReportLevelFinished(true, 0, 0, 0);
  EXPECT_FALSE(squad.step->IsPlaying());
  EXPECT_EQ(Shooters(), Names{"A"});

  // The level is over: the rest of the chain fires nothing, and the step, stopped by the level's
  // end, never completes its sequence.
  Seconds(5.0);
  // Left alone, three grunts would have completed after about 1.5 s, so five seconds rule out a
  // chain that is merely late.
  EXPECT_EQ(Shooters(), Names{"A"});
  EXPECT_EQ(completions, 0);
  rig.levelEnd->ReportLevelFinished(false, 0, 0, 0);
  EXPECT_EQ(completions, 0);
}

TEST_F(CombatStepsTest, AShootingStepWithoutAGroupOnItsObjectIsReportedOnceAndCompletes) {
  engine::SceneObject& level = Create("Level");
  // The step sits on a child so that the expected message shows the object's whole path,
  // "Level/Shoot", and not just its name.
  engine::SceneObject& object =
      level.GetTransform().AdoptChild(engine::SceneObject::CreateDetached("Shoot"));
  auto& step = object.AddComponent<EnemyGroupShootingStep>();
  const Names expected{
      "Step 'Level/Shoot' (CustomScenarioSteps.EnemyGroupShootingStep) has no EnemyGroup on its "
      "object: it completes without shooting"};
  // The error is there before any play. The two plays below each complete but leave the list as it
  // is.
  EXPECT_EQ(Errors(), expected);
  EXPECT_EQ(step.Enemies(), nullptr);
  PlayCounting(step);
  PlayCounting(step);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(Errors(), expected);
}

// ---- SwitchShootingAbilityStep ----------------------------------------------------------------

TEST_F(CombatStepsTest, PlayApplyAndRevertSetTheTapHandler) {
  auto& step = Add<SwitchShootingAbilityStep>("Switch");
  ASSERT_EQ(step.ShootHandler(), rig.tap);
  ASSERT_EQ(step.Actor().Get(), rig.player);
  for (const bool canShoot : {true, false}) {
    SCOPED_TRACE(canShoot);
    step.canShoot = canShoot;
    // The handler starts in the opposite state, so each play has to change something to pass.
    rig.tap->SetEnabled(!canShoot);
    completions = 0;
    PlayCounting(step);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(rig.tap->IsEnabled(), canShoot);
    step.Revert();
    EXPECT_EQ(rig.tap->IsEnabled(), !canShoot);
    step.Apply();
    EXPECT_EQ(rig.tap->IsEnabled(), canShoot);
  }
  const auto& registry = engine::TypeRegistry::Global();
  // Revert goes by the current `canShoot` and not by a remembered state: with true it gives off,
  // although the handler was on before the last play.
  step.canShoot = true;
  ASSERT_TRUE(registry.InvokeMethod(step, "Revert", {}));
  EXPECT_FALSE(rig.tap->IsEnabled());
  ASSERT_TRUE(registry.InvokeMethod(step, "Apply", {}));
  EXPECT_TRUE(rig.tap->IsEnabled());
}

TEST_F(CombatStepsTest, ThePlayersFirstHitTurnsShootingOffOnce) {
  auto& step = Add<SwitchShootingAbilityStep>("Switch");
  step.canShoot = true;
  // Were the hit subscribed twice, one listener could outlive the first hit and turn the handler
  // off again at the second.
  kantrel::Injector::InjectToSceneObject(step.GetSceneObject(), false);  // injected twice
  PlayCounting(step);
  ASSERT_TRUE(rig.tap->IsEnabled());

  rig.player->Trigger({});
  EXPECT_FALSE(rig.tap->IsEnabled());
  // The step no longer listens: a second hit leaves a switch turned on again alone.
  rig.tap->SetEnabled(true);
  rig.player->Trigger({});
  EXPECT_TRUE(rig.tap->IsEnabled());
}

// ---- AnimatedRagdollPlayStep, AnimatedRagdollTriggerStep --------------------------------------

constexpr const char* kDoorController = R"({
  "parameters": [{"name": "Open", "type": "Trigger"}],
  "layers": [{"name": "Base", "defaultState": "Idle", "states": [
    {"name": "Idle", "transitions": [{"to": "Opening", "conditions": [{"parameter": "Open"}]}]},
    {"name": "Opening", "clip": "Swing"}, {"name": "Wave", "clip": "Swing"}]}],
  "clips": [{"name": "Swing", "length": 2}]})";
// It has the "Wave" state in common with the door's controller but declares no "Open" parameter,
// which lets one pair of controllers serve both the play and the trigger test.
constexpr const char* kHingeController = R"({
  "layers": [{"name": "Base", "defaultState": "Idle", "states": [
    {"name": "Idle"}, {"name": "Wave", "clip": "Swing"}]}],
  "clips": [{"name": "Swing", "length": 2}]})";

class ActorStepsTest : public ScenarioTest {
 protected:
  ActorStepsTest() {
    engine::SceneObject& root = Create("Door");
    // The root stays inactive while it is put together, so the actor wakes only when both
    // controllers and the child are in place.
    root.SetActive(false);
    body = &root.AddComponent<engine::AnimationController>();
    body->SetController(engine::ParseAnimationController(kDoorController, "door.json"));
    engine::SceneObject& child =
        root.GetTransform().AdoptChild(engine::SceneObject::CreateDetached("Hinge"));
    hinge = &child.AddComponent<engine::AnimationController>();
    hinge->SetController(engine::ParseAnimationController(kHingeController, "hinge.json"));
    actor = &root.AddComponent<Misc::AnimatedRagdollEntity>();
    root.SetActive(true);
  }
  /// A step of type T on an object that wakes once `target` is set.
  template <class T>
  T& Step(engine::AnimationController* authoredAnimator = nullptr) {
    engine::SceneObject& object = Create("Step");
    object.SetActive(false);
    auto& step = object.AddComponent<T>();
    step.target = actor;
    step.animator = authoredAnimator;
    object.SetActive(true);
    return step;
  }

  engine::AnimationController* body = nullptr;
  engine::AnimationController* hinge = nullptr;
  Misc::AnimatedRagdollEntity* actor = nullptr;
  int completions = 0;
};

TEST_F(ActorStepsTest, APlayStepStartsTheStateOnEveryControllerAndCompletesAtOnce) {
  auto& step = Step<AnimatedRagdollPlayStep>();
  EXPECT_EQ(step.animator.Get(), body);  // noted from the target when not authored
  step.stateName = "Wave";
  // A fraction of the clip, not seconds: 0.25 of the 2 s "Swing" clip is 0.5 s in. No frame runs
  // before the check, so the value is still exactly the authored one.
  step.clipPosition = 0.25f;
  step.Play([this] { ++completions; });
  EXPECT_EQ(completions, 1);
  for (engine::AnimationController* c : {body, hinge}) {
    EXPECT_EQ(c->GetCurrentStateInfo(0).name, "Wave");
    EXPECT_FLOAT_EQ(c->GetCurrentStateInfo(0).normalizedTime, 0.25f);
  }

  // By name: the play again, whose completion calls the last play's callback once more.
  step.clipPosition = 0.5f;
  ASSERT_TRUE(engine::TypeRegistry::Global().InvokeMethod(step, "Play", {}));
  EXPECT_EQ(completions, 2);
  EXPECT_FLOAT_EQ(hinge->GetCurrentStateInfo(0).normalizedTime, 0.5f);
  EXPECT_TRUE(Warnings().empty()) << Warnings()[0];
}

TEST_F(ActorStepsTest, ATriggerStepSetsTheTriggerWhereItIsDeclared) {
  // The authored animator is the hinge, which lacks the trigger; the body gets it all the same, so
  // `animator` does not limit where the trigger is set.
  auto& step = Step<AnimatedRagdollTriggerStep>(hinge);
  EXPECT_EQ(step.animator.Get(), hinge);  // an authored note is kept
  step.triggerName = "Open";
  step.Play([this] { ++completions; });
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(body->IsTriggerSet("Open"));
  // The trigger stays set until the controller next updates, and that update takes the transition
  // to "Opening".
  Frames(1);
  EXPECT_EQ(body->GetCurrentStateInfo(0).name, "Opening");
  EXPECT_EQ(hinge->GetCurrentStateInfo(0).name, "Idle");
  EXPECT_TRUE(Warnings().empty()) << Warnings()[0];
}

TEST_F(ActorStepsTest, AnActorStepWithoutATargetIsReportedOnceAndCompletes) {
  engine::SceneObject& object = Create("Wave");
  auto& play = object.AddComponent<AnimatedRagdollPlayStep>();
  auto& trigger = object.AddComponent<AnimatedRagdollTriggerStep>();
  // Two rounds of two steps give four completions but only one error for each step, so a missing
  // target never holds a sequence up.
  for (int i = 0; i < 2; ++i) {
    play.Play([this] { ++completions; });
    trigger.Play([this] { ++completions; });
  }
  EXPECT_EQ(completions, 4);
  EXPECT_EQ(Errors(),
            (Names{"Step 'Wave' (CustomScenarioSteps.AnimatedRagdollPlayStep) has no target: it "
                   "plays nothing",
                   "Step 'Wave' (CustomScenarioSteps.AnimatedRagdollTriggerStep) has no target: "
                   "it sets no trigger"}));
}

}  // namespace
}  // namespace scenario_test
