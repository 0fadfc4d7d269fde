#pragma once
// EnemyGroupShootingStep: makes the enemy group on the step's own object fire its shooting
// chain, one shot every `shootDelay` seconds of scaled time. Each play starts a routine on the
// step: ask the group for its next shot; when a member was told to shoot, wait `shootDelay` and
// ask again; when the chain has run out, complete. So a group of three completes `shootDelay`
// after its third shot, and a group with no member left completes inside the play.
//
// The chain is the group's own (EnemyGroup::NextShot): the group's automatic chain and this step
// draw from the same walk, so every member still shoots through the chain once.
//
// Stopping does nothing. An abort at the level end completes the step at once, while the routine
// goes on shooting until the chain runs out and then completes the step once more (the stored
// callback runs again).
//
// The group is taken at wake-up from the step's own object. Without one the step reports it once
// and each play completes at once, shooting nothing.

#include "engine/core/ref.h"
#include "engine/runtime/routine.h"
#include "game/enemies/enemy_group.h"
#include "game/scenario/abortable_scenario_step.h"
#include "game/scenario/authoring_report.h"

namespace CustomScenarioSteps {

class EnemyGroupShootingStep : public AbortableScenarioStep {
 public:
  /// Authored: scaled seconds between two shots of the chain.
  float shootDelay = 0.5f;

  /// The injection of the step's object, then the group of that object.
  void Awake() override;

  /// The group of the step's own object, taken at wake-up (null when there is none).
  Enemy::EnemyGroup* Enemies() const { return enemies_.Get(); }

 protected:
  void PlayInternal() override;
  void StopImmediatelyInternal() override {}
  void OnAbortRequest(bool win) override;

 private:
  engine::Routine ShootingRoutine();

  engine::Ref<Enemy::EnemyGroup> enemies_;
  ScenarioEngine::AuthoringReport report_;
};

}  // namespace CustomScenarioSteps
