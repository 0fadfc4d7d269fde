/*
 * Tells the engine's type registry about the scenario classes: the string each is registered
 * under, its base, its authored fields with their numeric ranges, the methods callback lists may
 * call, and its injection function. Nothing here plays a step; it is all description handed to the
 * registry passed in. Classes build on one another, from the plain step to the abortable step to
 * the player's spline steps, so a derived entry lists just what it adds. Member pointers are
 * checked by the compiler, but the strings beside them are not, and content refers to methods by
 * those strings.
 */
#include "game/scenario/register_scenario_types.h"

#include "engine/reflect/type_registry.h"
#include "game/injection/auto_inject_target.h"
#include "game/injection/module_names.h"
#include "game/scenario/abortable_scenario_step.h"
#include "game/scenario/async_scenario_step.h"
#include "game/scenario/auto_start_trigger.h"
#include "game/scenario/base_scenario.h"
#include "game/scenario/composite_parallel_scenario_step.h"
#include "game/scenario/composite_scenario_step.h"
#include "game/scenario/level_completed_step.h"
#include "game/scenario/player_move_step.h"
#include "game/scenario/player_rotate_step.h"
#include "game/scenario/player_spline_jump_step.h"
#include "game/scenario/player_spline_move_step.h"
#include "game/scenario/scenario_step.h"
#include "game/scenario/scenario_trigger.h"
#include "game/scenario/spline_movement_direction.h"
#include "game/scenario/step_by_step_scenario.h"
#include "game/scenario/tutorial.h"
#include "game/scenario/tutorial_link.h"

// Object and utility steps.
#include "game/scenario/enable_components_step.h"
#include "game/scenario/linear_move.h"
#include "game/scenario/linear_rotate.h"
#include "game/scenario/object_move_step.h"
#include "game/scenario/object_spline_move_step.h"
#include "game/scenario/run_method_step.h"
#include "game/scenario/tween_run_step.h"

// Combat, camera and aim steps.
#include "game/scenario/aim_to_step.h"
#include "game/scenario/animated_ragdoll_play_step.h"
#include "game/scenario/animated_ragdoll_trigger_step.h"
#include "game/scenario/camera_revert_step.h"
#include "game/scenario/enemy_group_shooting_step.h"
#include "game/scenario/switch_camera_step.h"
#include "game/scenario/switch_shooting_ability_step.h"

namespace game {

// A base that is itself registered here comes before the classes that extend it, and an enum comes
// before the component whose field uses it; keep that order when adding an entry. The two using
// directives cover the step namespaces only, so types of Misc, Ui, SplineScenario and
// CustomScenarioTriggers are spelled with their namespace.
void RegisterScenarioTypes(engine::TypeRegistry& registry) {
  using namespace ScenarioEngine;
  using namespace CustomScenarioSteps;
  // Set once, ahead of all the registrations below, so a new entry belongs after this call.
  registry.SetModule(kantrel::modules::kGame);

  // Root of the ordinary steps. Its own base is the injection target rather than the plain
  // behaviour, which is what lets steps further down name an Inject function. In each chain, a
  // range or description call applies to the field named just before it, so moving a field without
  // its range changes what the loader checks.
  registry.Component<ScenarioStep>("ScenarioEngine.ScenarioStep")
      .Base<kantrel::AutoInjectTarget>()
      .Field("onStepBreak", &ScenarioStep::onStepBreak)
      .Method("StopImmediately", &ScenarioStep::StopImmediately);
  // A second family of steps, based on the plain behaviour and not on ScenarioStep. It therefore
  // registers StopImmediately for itself, and it has no onStepBreak entry.
  registry.Component<AsyncScenarioStep>("ScenarioEngine.AsyncScenarioStep")
      .Base<engine::Behaviour>()
      .Method("StopImmediately", &AsyncScenarioStep::StopImmediately);
  // This group is itself an AsyncScenarioStep, so StopImmediately is described once, on the base.
  registry.Component<CompositeParallelScenarioStep>("ScenarioEngine.CompositeParallelScenarioStep")
      .Base<AsyncScenarioStep>()
      .Field("internalSteps", &CompositeParallelScenarioStep::internalSteps);

  registry.Component<ScenarioTrigger>("ScenarioEngine.ScenarioTrigger")
      .Base<engine::Behaviour>()
      .Method("ManualTrigger", &ScenarioTrigger::ManualTrigger);
  // Adds no field or method of its own; the entry is still needed so that content can name the
  // type, and ManualTrigger comes from the base.
  registry
      .Component<CustomScenarioTriggers::AutoStartTrigger>(
          "CustomScenarioTriggers.AutoStartTrigger")
      .Base<ScenarioTrigger>();

  // The one component here registered without a namespace prefix. The string has to stay as it is
  // for content that uses it, even though the neighbouring names have a prefix.
  registry.Component<StepByStepScenario>("StepByStepScenario")
      .Base<engine::Behaviour>()
      .Field("triggers", &StepByStepScenario::triggers)
      .Field("steps", &StepByStepScenario::steps)
      .Method("Run", &StepByStepScenario::Run);
  registry.Component<BaseScenario>("ScenarioEngine.BaseScenario")
      .Base<engine::Behaviour>()
      .Field("triggers", &BaseScenario::triggers)
      .Field("step", &BaseScenario::step);

  // Abort is registered here once for the steps that extend this class. A derived step that
  // declares its own Inject hides this one in C++, so such steps register theirs separately, as
  // the player's spline steps do below.
  registry.Component<AbortableScenarioStep>("CustomScenarioSteps.AbortableScenarioStep")
      .Base<ScenarioStep>()
      .Method("Abort", &AbortableScenarioStep::Abort)
      .Inject(&AbortableScenarioStep::Inject);
  registry.Component<CompositeScenarioStep>("CustomScenarioSteps.CompositeScenarioStep")
      .Base<AbortableScenarioStep>()
      .Field("steps", &CompositeScenarioStep::steps);

  // Object and utility steps: set objects moved and turned, authored side effects.
  registry.Component<ObjectMoveStep>("CustomScenarioSteps.ObjectMoveStep")
      .Base<ScenarioStep>()
      .Field("target", &ObjectMoveStep::target)
      .Field("targetPosition", &ObjectMoveStep::targetPosition)
      .Field("time", &ObjectMoveStep::time)
      .NonNegative();
  // The speed must be above 0, while the spline and the target are references that no numeric
  // range can cover; the move-target rule in the scenario rules reports those when they are not
  // set.
  registry.Component<ObjectSplineMoveStep>("CustomScenarioSteps.ObjectSplineMoveStep")
      .Base<AbortableScenarioStep>()
      .Field("target", &ObjectSplineMoveStep::target)
      .Field("spline", &ObjectSplineMoveStep::spline)
      .Field("moveSpeed", &ObjectSplineMoveStep::moveSpeed)
      .Positive()
      .Field("onArrived", &ObjectSplineMoveStep::onArrived)
      .Field("instantDoneSignal", &ObjectSplineMoveStep::instantDoneSignal)
      .Method("Move", &ObjectSplineMoveStep::Move);
  // Built on the async family, like LinearRotate. Coordinates may be negative, so the position is
  // marked as free of any range, while the time may be 0 but not below.
  registry.Component<LinearMove>("ScenarioEngine.LinearMove")
      .Base<AsyncScenarioStep>()
      .Field("target", &LinearMove::target)
      .Field("targetPosition", &LinearMove::targetPosition)
      .AnyNumber()
      .Field("time", &LinearMove::time)
      .NonNegative()
      .Field("loop", &LinearMove::loop);
  registry.Component<LinearRotate>("ScenarioEngine.LinearRotate")
      .Base<AsyncScenarioStep>()
      .Field("target", &LinearRotate::target)
      .Field("targetAngles", &LinearRotate::targetAngles)
      .AnyNumber()
      .Field("time", &LinearRotate::time)
      .NonNegative()
      .Field("loop", &LinearRotate::loop);
  // RunTweens is registered as a method so that a callback list can start the tweens as well as
  // the step's own play.
  registry.Component<TweenRunStep>("CustomScenarioSteps.TweenRunStep")
      .Base<ScenarioStep>()
      .Field("tweens", &TweenRunStep::tweens)
      .Method("RunTweens", &TweenRunStep::RunTweens);
  registry.Component<EnableComponentsStep>("CustomScenarioSteps.EnableComponentsStep")
      .Base<ScenarioStep>()
      .Field("targets", &EnableComponentsStep::targets)
      .Field("enabledValue", &EnableComponentsStep::enabledValue);
  // The callback list in this field reaches only methods registered as callable, so the Method
  // entries throughout this function decide what authored content can call. Dropping or renaming
  // one stops content that names it from loading.
  registry.Component<RunMethodStep>("CustomScenarioSteps.RunMethodStep")
      .Base<ScenarioStep>()
      .Field("action", &RunMethodStep::action);
  // Combat steps: the group's shooting chain, the tap-to-shoot switch, actors' animation. The
  // shooting step's group is its own object's, so it is not authored.
  registry.Component<EnemyGroupShootingStep>("CustomScenarioSteps.EnemyGroupShootingStep")
      .Base<AbortableScenarioStep>()
      .Field("shootDelay", &EnemyGroupShootingStep::shootDelay)
      .NonNegative()
      .Describe("Scaled seconds between two shots of the group's shooting chain.");
  // Apply and Revert are callable by themselves, so a callback list can use them apart from the
  // step's turn in a sequence.
  registry.Component<SwitchShootingAbilityStep>("CustomScenarioSteps.SwitchShootingAbilityStep")
      .Base<ScenarioStep>()
      .Field("canShoot", &SwitchShootingAbilityStep::canShoot)
      .Method("Apply", &SwitchShootingAbilityStep::Apply)
      .Method("Revert", &SwitchShootingAbilityStep::Revert)
      .Inject(&SwitchShootingAbilityStep::Inject);
  // The cast picks the overload of Play that takes no arguments, the form a callback list can call
  // without a value. The animator field is only noted beside the target: playing drives the target
  // itself. A clipPosition of 0.25 starts the clip a quarter of the way through.
  registry.Component<AnimatedRagdollPlayStep>("CustomScenarioSteps.AnimatedRagdollPlayStep")
      .Base<ScenarioStep>()
      .Field("target", &AnimatedRagdollPlayStep::target)
      .Field("animator", &AnimatedRagdollPlayStep::animator)
      .Field("stateName", &AnimatedRagdollPlayStep::stateName)
      .Field("clipPosition", &AnimatedRagdollPlayStep::clipPosition)
      .Percent()
      .Describe("Where in the state the clip starts, as a fraction of its length (0 is its start).")
      .Method("Play",
              static_cast<void (AnimatedRagdollPlayStep::*)()>(&AnimatedRagdollPlayStep::Play));
  // The same cast as for the play step selects Play without arguments, and here too the animator
  // is noted but not read when the step plays.
  registry.Component<AnimatedRagdollTriggerStep>("CustomScenarioSteps.AnimatedRagdollTriggerStep")
      .Base<ScenarioStep>()
      .Field("target", &AnimatedRagdollTriggerStep::target)
      .Field("animator", &AnimatedRagdollTriggerStep::animator)
      .Field("triggerName", &AnimatedRagdollTriggerStep::triggerName)
      .Method("Play", static_cast<void (AnimatedRagdollTriggerStep::*)()>(
                          &AnimatedRagdollTriggerStep::Play));
  // Camera and aim steps: cuts and flights through the camera rig, the gun arm's aim.
  registry.Component<SwitchCameraStep>("CustomScenarioSteps.SwitchCameraStep")
      .Base<ScenarioStep>()
      .Field("vcam", &SwitchCameraStep::vcam)
      .Field("animated", &SwitchCameraStep::animated)
      .Field("lookAtPlayer", &SwitchCameraStep::lookAtPlayer)
      .Field("lookAt", &SwitchCameraStep::lookAt)
      .Field("animator", &SwitchCameraStep::animator)
      .Field("flightTrigger", &SwitchCameraStep::flightTrigger)
      .Method("SwitchTo", &SwitchCameraStep::SwitchTo)
      .Method("LookAt", &SwitchCameraStep::LookAt)
      .Method("LookAtNone", &SwitchCameraStep::LookAtNone)
      .Inject(&SwitchCameraStep::Inject);
  // Has no authored fields: what it works with arrives through Inject.
  registry.Component<CameraRevertStep>("CustomScenarioSteps.CameraRevertStep")
      .Base<ScenarioStep>()
      .Method("Revert", &CameraRevertStep::Revert)
      .Inject(&CameraRevertStep::Inject);
  registry.Component<AimToStep>("CustomScenarioSteps.AimToStep")
      .Base<AbortableScenarioStep>()
      .Field("enemy", &AimToStep::enemy)
      .Field("enemies", &AimToStep::enemies)
      .Method("Aim", &AimToStep::Aim)
      .Method("AimToEnemy", &AimToStep::AimToEnemy)
      .Inject(&AimToStep::Inject);
  // Steps that move the player and end the level. Run-time state (slow motion, remembered
  // "Movement" values, tweens) is not authored.
  registry.Enum<Misc::SplineMovementDirection>("Misc.SplineMovementDirection",
                                               {{"Forward", 0}, {"Backward", 1}});
  // The speed must be above 0 because the approach lasts distance / moveSpeed seconds: 3 units at
  // speed 2 take 1.5 s. In slow motion the follower runs at 5 per cent of it, so 2 becomes 0.1.
  // The five methods are there for spline triggers and callback lists to call during the run.
  registry.Component<PlayerSplineMoveStep>("CustomScenarioSteps.PlayerSplineMoveStep")
      .Base<AbortableScenarioStep>()
      .Field("spline", &PlayerSplineMoveStep::spline)
      .Field("moveSpeed", &PlayerSplineMoveStep::moveSpeed)
      .Positive()
      .Field("direction", &PlayerSplineMoveStep::direction)
      .Field("instantDoneSignal", &PlayerSplineMoveStep::instantDoneSignal)
      .Method("Slowmo", &PlayerSplineMoveStep::Slowmo)
      .Method("DontMove", &PlayerSplineMoveStep::DontMove)
      .Method("SetMState", &PlayerSplineMoveStep::SetMState)
      .Method("RevertMState", &PlayerSplineMoveStep::RevertMState)
      .Method("ChangeMSpeed", &PlayerSplineMoveStep::ChangeMSpeed)
      .Inject(&PlayerSplineMoveStep::Inject);
  // The numbers repeat the values of JumpVariant and must change together with them, since
  // JumpStart writes the value itself to "Movement". They run downwards, 6, 5, 4, so they cannot
  // be replaced by positions in the list.
  registry.Enum<PlayerSplineJumpStep::JumpVariant>(
      "CustomScenarioSteps.PlayerSplineJumpStep.JumpVariant",
      {{"Left", 6}, {"Forward", 5}, {"Right", 4}});
  // The two speeds have different ranges for a reason: moveSpeed divides the approach distance and
  // so cannot be 0, while slowmoSpeed is just a follow speed, and 0 holds the player in place
  // during slow motion.
  registry.Component<PlayerSplineJumpStep>("CustomScenarioSteps.PlayerSplineJumpStep")
      .Base<AbortableScenarioStep>()
      .Field("spline", &PlayerSplineJumpStep::spline)
      .Field("moveSpeed", &PlayerSplineJumpStep::moveSpeed)
      .Positive()
      .Field("slowmoSpeed", &PlayerSplineJumpStep::slowmoSpeed)
      .NonNegative()
      .Field("jumpDirection", &PlayerSplineJumpStep::jumpDirection)
      .Method("SlowmoSwitch", &PlayerSplineJumpStep::SlowmoSwitch)
      .Method("JumpStart", &PlayerSplineJumpStep::JumpStart)
      .Method("JumpEnd", &PlayerSplineJumpStep::JumpEnd)
      .Method("BreakJump", &PlayerSplineJumpStep::BreakJump)
      .Inject(&PlayerSplineJumpStep::Inject);
  // Both legs of the walk divide by moveSpeed, hence the range: a leg of 6 units at speed 2 takes
  // 3 s.
  registry.Component<PlayerMoveStep>("CustomScenarioSteps.PlayerMoveStep")
      .Base<ScenarioStep>()
      .Field("targetPosition", &PlayerMoveStep::targetPosition)
      .Field("moveSpeed", &PlayerMoveStep::moveSpeed)
      .Positive()
      .Inject(&PlayerMoveStep::Inject);
  // Angles are free of any range, negative ones included. The turn goes the shortest way, so
  // adding 270 degrees about one axis turns 90 degrees the other way.
  registry.Component<PlayerRotateStep>("CustomScenarioSteps.PlayerRotateStep")
      .Base<ScenarioStep>()
      .Field("addRotation", &PlayerRotateStep::addRotation)
      .AnyNumber()
      .Field("time", &PlayerRotateStep::time)
      .NonNegative()
      .Inject(&PlayerRotateStep::Inject);
  // Reward and multiplier may be 0, but neither may be negative. Fire is callable, so a callback
  // list can also trigger it.
  registry.Component<LevelCompletedStep>("CustomScenarioSteps.LevelCompletedStep")
      .Base<ScenarioStep>()
      .Field("win", &LevelCompletedStep::win)
      .Field("reward", &LevelCompletedStep::reward)
      .NonNegative()
      .Field("rewardMultiplier", &LevelCompletedStep::rewardMultiplier)
      .NonNegative()
      .Field("progress", &LevelCompletedStep::progress)
      .Percent()
      .Method("Fire", &LevelCompletedStep::Fire)
      .Inject(&LevelCompletedStep::Inject);
  // The tutorial overlay and the link that levels reach it through.
  registry.Component<Ui::Tutorial>("Ui.Tutorial")
      .Base<engine::Behaviour>()
      .Field("pointer", &Ui::Tutorial::pointer)
      .Field("anim", &Ui::Tutorial::anim)
      .Field("target", &Ui::Tutorial::target)
      .Method("Point", &Ui::Tutorial::Point);
  // Not a step: it extends the injection target directly, so it has no StopImmediately or
  // onStepBreak entry.
  registry.Component<SplineScenario::TutorialLink>("SplineScenario.TutorialLink")
      .Base<kantrel::AutoInjectTarget>()
      .Field("show", &SplineScenario::TutorialLink::show)
      .Field("done", &SplineScenario::TutorialLink::done)
      .Field("bypass", &SplineScenario::TutorialLink::bypass)
      .Method("Show", &SplineScenario::TutorialLink::Show)
      .Method("PlayerShootHack", &SplineScenario::TutorialLink::PlayerShootHack)
      .Inject(&SplineScenario::TutorialLink::Inject);
}

}  // namespace game
