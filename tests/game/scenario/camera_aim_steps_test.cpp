// Camera and aim steps: cuts onto the camera stack with their follow and look-at targets, flights
// ended by their animation's signal, the revert that pops once, and the gun arm's aim at an enemy,
// a group or nothing, with the arm lowered in real time after the level end.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_controller_loader.h"
#include "engine/reflect/type_registry.h"
#include "engine/runtime/time.h"
#include "game/enemies/animator_done_listener.h"
#include "game/injection/injector.h"
#include "game/level_flow/level_completion_handler.h"
#include "game/scenario/aim_to_step.h"
#include "game/scenario/camera_revert_step.h"
#include "game/scenario/switch_camera_step.h"
#include "tests/game/scenario/combat_fixture.h"

namespace scenario_test {
namespace {

using namespace CustomScenarioSteps;
using engine::VirtualCamera;
using Names = std::vector<std::string>;

// Adds cameras and readers of the camera stack to the combat fixture. A step changes two separate
// things, a camera's place on the stack and its enabled flag, so Stack and EnabledOf read them
// apart. Both return object names, which makes a failed comparison readable.
class CameraAimStepsTest : public CombatStepsTest {
 protected:
  VirtualCamera& Vcam(const std::string& name) {
    auto& v = Create(name).AddComponent<VirtualCamera>();
    // Cameras start disabled, so one found enabled later was switched on after its creation, by a
    // push or a pop.
    v.SetEnabled(false);
    return v;
  }
  Names Stack() const {
    Names names;
    // Names come in stack order with the current top last. An empty reference is listed as
    // "<gone>" instead of being dereferenced, so a lost camera fails the comparison rather than
    // crashing the run.
    for (const auto& v : rig.cams->vcams) names.push_back(v ? v->GetName() : "<gone>");
    return names;
  }
  // The result follows the order of the arguments, not of the stack, so expected lists must be
  // written in argument order.
  Names EnabledOf(std::initializer_list<VirtualCamera*> cams) const {
    Names names;
    for (VirtualCamera* v : cams)
      if (v->IsEnabled()) names.push_back(v->GetName());
    return names;
  }
  engine::Transform* PlayerTransform() const { return &rig.player->GetTransform(); }
};

// ---- SwitchCameraStep -------------------------------------------------------------------------

TEST_F(CameraAimStepsTest, ACutFollowsThePlayerAndPushesTheCamera) {
  engine::Transform& sign = Create("Sign").GetTransform();
  engine::Transform& authored = Create("Authored").GetTransform();
  struct Case {
    const char* name;
    bool lookAtPlayer;
    engine::Transform* lookAt;
    engine::Transform* expected;
  };
  // The first case sets lookAt as well, to show that lookAtPlayer wins over it. In the last case
  // neither is set, and the look-at target already on the camera must survive the cut.
  const Case cases[] = {
      {"at the player", true, &sign, PlayerTransform()},
      {"at the authored target", false, &sign, &sign},
      {"as authored", false, nullptr, &authored},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cameras of earlier cases stay on the stack, so only its last entry is checked. The case
    // name makes each camera's name unique; otherwise a missing push could go unnoticed behind the
    // previous case's camera.
    VirtualCamera& side = Vcam(std::string("Side ") + c.name);
    side.SetLookAt(&authored);
    auto& step = Add<SwitchCameraStep>("Cut");
    step.vcam = &side;
    step.lookAtPlayer = c.lookAtPlayer;
    step.lookAt = c.lookAt;
    completions = 0;
    PlayCounting(step);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(side.GetFollow(), PlayerTransform());
    EXPECT_EQ(side.GetLookAt(), c.expected);
    EXPECT_EQ(Stack().back(), side.GetName());
    EXPECT_TRUE(side.IsEnabled());
    EXPECT_FALSE(rig.defaultCam->IsEnabled());
  }
  Frames(1);
  EXPECT_EQ(rig.cams->CurrentVCam(), nullptr);  // no blender in this rig: nothing is live
  EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

// The trigger leads from Idle to Flight, whose clip is one second long and calls Done at its very
// end. That name must match the listener's method, which is what ends the step.
constexpr const char* kFlightController = R"({
  "parameters": [{"name": "Fly", "type": "Trigger"}],
  "layers": [{"name": "Base", "defaultState": "Idle", "states": [
    {"name": "Idle", "transitions": [{"to": "Flight", "conditions": [{"parameter": "Fly"}]}]},
    {"name": "Flight", "clip": "Flight"}]}],
  "clips": [{"name": "Flight", "length": 1, "events": [{"time": 1, "function": "Done"}]}]})";

TEST_F(CameraAimStepsTest, AFlightCompletesOnItsAnimationsSignalAndLeavesTheStack) {
  engine::SceneObject& crane = Create("Crane");
  auto& animator = crane.AddComponent<engine::AnimationController>();
  animator.SetController(engine::ParseAnimationController(kFlightController, "crane.json"));
  // An animated step must leave its vcam alone. This camera is assigned only to show that it is
  // neither pushed nor enabled.
  VirtualCamera& unused = Vcam("Unused");
  auto& step = Add<SwitchCameraStep>("Fly");
  step.animated = true;
  step.vcam = &unused;
  step.animator = &animator;
  step.flightTrigger = "Fly";
  PlayCounting(step);
  step.Play([this] { ++completions; });  // a second play waits for the same single signal
  // The test adds no listener itself: it has to be on the animator's object as soon as the step
  // has played.
  auto* listener = crane.GetComponent<Misc::AnimatorDoneListener>();
  ASSERT_NE(listener, nullptr);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(Stack(), Names{"DefaultCam"});

  const double waited = RunUntil([&] { return completions > 0; }, 3.0);
  // The clip's event comes at 1 second, and the tolerance is two frames at 60 per second, so about
  // 0.967 to 1.033 seconds passes.
  EXPECT_NEAR(waited, 1.0, 2.0 / 60.0);
  Seconds(1.0);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Stack(), Names{"DefaultCam"});
  EXPECT_FALSE(unused.IsEnabled());
  // The step must drop its subscription once the signal has come. A handler left behind would add
  // a further completion at the next signal.
  EXPECT_EQ(listener->StateDone.Count(), 0);

  // SwitchTo plays again without a new callback; the listener is reused, and the next signal
  // calls the stored callback again.
  ASSERT_TRUE(engine::TypeRegistry::Global().InvokeMethod(step, "SwitchTo", {}));
  EXPECT_EQ(crane.GetComponents<Misc::AnimatorDoneListener>().size(), 1u);
  listener->Done();
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(Warnings(), Names{AlreadyPlaying("Fly")});
}

TEST_F(CameraAimStepsTest, ACutWithoutACameraOrAFlightWithoutAnAnimatorIsReportedOnce) {
  engine::SceneObject& fight = Create("Fight");
  // Both steps sit on one child object, so the expected messages carry the same path, parent
  // first: 'Fight/Cut'.
  engine::SceneObject& object =
      fight.GetTransform().AdoptChild(engine::SceneObject::CreateDetached("Cut"));
  auto& cut = object.AddComponent<SwitchCameraStep>();
  auto& flight = object.AddComponent<SwitchCameraStep>();
  flight.animated = true;
  // Two rounds of two steps give four completions but only two errors: a misconfigured step still
  // lets its scenario go on and repeats no message.
  for (int i = 0; i < 2; ++i) {
    PlayCounting(cut);
    PlayCounting(flight);
  }
  EXPECT_EQ(completions, 4);
  EXPECT_EQ(Stack(), Names{"DefaultCam"});
  EXPECT_TRUE(rig.defaultCam->IsEnabled());
  EXPECT_EQ(Errors(), (Names{"Step 'Fight/Cut' (CustomScenarioSteps.SwitchCameraStep) has no vcam: "
                             "it completes without a cut",
                             "Step 'Fight/Cut' (CustomScenarioSteps.SwitchCameraStep) is animated "
                             "but has no animator: it completes without a flight"}));
}

TEST_F(CameraAimStepsTest, LookAtCallsReachTheCameraRig) {
  auto& step = Add<SwitchCameraStep>("Cut");
  engine::SceneObject& sign = Create("Sign");
  const auto& registry = engine::TypeRegistry::Global();
  // Without its look-at group the rig reports that once.
  rig.cams->cTargetGroup = nullptr;
  ASSERT_TRUE(registry.InvokeMethod(step, "LookAt", engine::Ref<engine::Object>(&sign)));
  ASSERT_TRUE(registry.InvokeMethod(step, "LookAtNone", {}));
  EXPECT_EQ(Errors(),
            Names{"Camera rig 'Cams' needs a cTargetGroup of at least two entries (entry 1 is the "
                  "look-at entry): LookAt and LookAtNone do nothing"});

  auto& group = Create("LookAtGroup").AddComponent<engine::CameraTargetGroup>();
  // Entry 1 starts empty. It is the one LookAt fills and LookAtNone clears, while entry 0 holds
  // the player.
  group.targets = {{PlayerTransform(), 1.0f, 0.5f}, {{}, 0.0f, 0.0f}};
  rig.cams->cTargetGroup = &group;
  step.LookAt(&sign.GetTransform());
  Seconds(0.6);
  EXPECT_EQ(group.targets[1].target.Get(), &sign.GetTransform());
  step.LookAtNone();
  Seconds(0.6);
  EXPECT_FALSE(group.targets[1].target);
  EXPECT_EQ(Errors().size(), 1u);
}

// ---- CameraRevertStep -------------------------------------------------------------------------

TEST_F(CameraAimStepsTest, ARevertStepPopsOnceInItsLife) {
  VirtualCamera& side = Vcam("Side");
  VirtualCamera& top = Vcam("Top");
  rig.cams->Push(&side);
  rig.cams->Push(&top);
  auto& revert = Add<CameraRevertStep>("Revert");
  ASSERT_EQ(revert.GetCamController(), rig.cams);

  PlayCounting(revert);
  // The first play pops Top and disables the step. The second play and the reflected Revert find
  // it disabled, so Side stays, yet both plays complete: a spent step must not hold up its
  // sequence.
  PlayCounting(revert);
  ASSERT_TRUE(engine::TypeRegistry::Global().InvokeMethod(revert, "Revert", {}));
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(Stack(), (Names{"DefaultCam", "Side"}));
  EXPECT_EQ(EnabledOf({rig.defaultCam, &side, &top}), Names{"Side"});
  EXPECT_FALSE(revert.IsEnabled());

  // Re-enabled by the designer: one more pop, by the authored callback this time.
  revert.SetEnabled(true);
  // The first call pops Side and disables the step again, which makes the second call do nothing.
  revert.Revert();
  revert.Revert();
  EXPECT_EQ(Stack(), Names{"DefaultCam"});
  EXPECT_EQ(EnabledOf({rig.defaultCam, &side, &top}), Names{"DefaultCam"});
  EXPECT_FALSE(revert.IsEnabled());
}

// ---- AimToStep --------------------------------------------------------------------------------

TEST_F(CameraAimStepsTest, AnAimTakesTheEnemyThenTheGroupAndWithNeitherLowersTheArm) {
  Enemy::GenericEnemy& grunt = Grunt("Grunt");
  Enemy::GenericEnemy& other = Grunt("Other", 3);
  Squad squad = MakeSquad({&other});
  // Without this difference the enemy case could not tell an aim at the shooting target from an
  // aim at the enemy's own transform.
  ASSERT_NE(grunt.ShootingTarget(), &grunt.GetTransform());  // the head zone's aim point
  struct Case {
    const char* name;
    Enemy::BaseEnemy* enemy;
    Enemy::EnemyGroup* enemies;
    bool ik;
    engine::Transform* target;
  };
  const Case cases[] = {
      {"enemy", &grunt, nullptr, true, grunt.ShootingTarget()},
      {"group", nullptr, squad.group, true, &squad.object->GetTransform()},
      {"both: the enemy wins", &grunt, squad.group, true, grunt.ShootingTarget()},
      {"neither", nullptr, nullptr, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the opposite arm state and a foreign target, so a step that changed
    // nothing would fail. With neither enemy nor group, the arm goes from up to down and the
    // target from "Before" to null.
    rig.player->SetGunIK(!c.ik);
    rig.player->SetGunIKTarget(&Create("Before").GetTransform());
    auto& step = Add<AimToStep>("Aim");
    step.enemy = c.enemy;
    step.enemies = c.enemies;
    completions = 0;
    PlayCounting(step);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(rig.player->GunIK(), c.ik);
    EXPECT_EQ(rig.player->GunIKTarget(), c.target);
  }
}

TEST_F(CameraAimStepsTest, AimByNameAndAimToEnemyLeaveTheArmUpUntilStopped) {
  Enemy::GenericEnemy& grunt = Grunt("Grunt");
  auto& step = Add<AimToStep>("Aim");
  step.enemy = &grunt;
  const auto& registry = engine::TypeRegistry::Global();
  PlayCounting(step);
  ASSERT_TRUE(registry.InvokeMethod(step, "Aim", {}));
  EXPECT_EQ(completions, 1);  // Aim does not complete
  EXPECT_TRUE(rig.player->GunIK());

  // AimToEnemy: the enemy on the transform, or the transform itself.
  rig.player->SetGunIK(false);
  ASSERT_TRUE(registry.InvokeMethod(step, "AimToEnemy",
                                    engine::Ref<engine::Object>(&grunt.GetSceneObject())));
  EXPECT_TRUE(rig.player->GunIK());
  EXPECT_EQ(rig.player->GunIKTarget(), grunt.ShootingTarget());
  engine::Transform& crate = Create("Crate").GetTransform();
  step.AimToEnemy(&crate);
  EXPECT_EQ(rig.player->GunIKTarget(), &crate);

  // The step has already completed, and stopping it still lowers the arm, at once and without the
  // delay used at the level end.
  step.StopImmediately();
  EXPECT_FALSE(rig.player->GunIK());
}

TEST_F(CameraAimStepsTest, TheLevelEndLowersTheArmAfterRealSecondsAlsoWithoutAPlay) {
  Squad squad = MakeSquad({&Grunt("Grunt")});
  for (const bool played : {true, false}) {
    SCOPED_TRACE(played);
    // A fresh level end for each case; the step made now listens to it.
    auto levelEnd = std::make_shared<LevelCompletionHandler>();
    // Bind before adding the step, because the step takes its handler when it is created.
    kantrel::Injector::Bind<LevelCompletionHandler>(levelEnd);
    auto& step = Add<AimToStep>("Aim");
    step.enemies = squad.group;
    if (played)
      PlayCounting(step);
    else
      rig.player->SetGunIK(true);
    ASSERT_TRUE(rig.player->GunIK());
    // Slow motion must not hold the arm up longer.
    engine::Time::SetTimeScale(0.25f);
    // Taken just before the report, so both checks below measure real time from the level end.
    const double end = RealNow();
    // The flag doubles as the report's first argument, so the delay is checked for a true and for
    // a false report.
    levelEnd->ReportLevelFinished(played, 0, 0, 0);
    EXPECT_TRUE(step.AbortTween().IsPlaying());
    // The arm must still be up 0.02 seconds before the delay ends and down 0.02 seconds after. A
    // delay counted in scaled time would last four times as long at 0.25 and fail the second
    // check.
    RunUntilReal(end, AimToStep::kAbortDelay - 0.02);
    EXPECT_TRUE(rig.player->GunIK());
    RunUntilReal(end, AimToStep::kAbortDelay + 0.02);
    EXPECT_FALSE(rig.player->GunIK());
    // The time scale is global and would carry over into the next pass and later tests. The ASSERT
    // above can leave the test early, but it stands before the scale is changed.
    engine::Time::SetTimeScale(1.0f);
  }
}

}  // namespace
}  // namespace scenario_test
