/*
 * Turns the tap handler's events into weapon fire and arm swings, and turns a hit on the character
 * into a decided loss, a fall and a delayed report. Taps arrive only after Inject has subscribed
 * to the handler, and StopListening undoes those subscriptions on a change of handler and on
 * destruction. Start records the pose that ResetActor later restores, so the first frame has to
 * come before the first reset. Shots and hits meet at the arm solver: a shot aims it, a hit
 * disables it.
 */
#include "game/player/player_character.h"

#include "engine/core/scene_object.h"
#include "engine/tween/tweens.h"

void PlayerCharacter::Inject(TapToShootHandler* shootHandler,
                             std::shared_ptr<LevelCompletionHandler> levelFailSignal,
                             CamController* camController) {
  // Injecting the handler already held skips this block, so one tap cannot fire twice through a
  // doubled subscription. A different handler, or null, first drops the old subscriptions.
  if (!(shootHandler_ == shootHandler)) {
    StopListening();
    shootHandler_ = shootHandler;
    if (shootHandler != nullptr) {
      shootHandler->Shot.Subscribe(this, &PlayerCharacter::OnShot);
      shootHandler->ShotNowhere.Subscribe(this, &PlayerCharacter::OnShotNowhere);
    }
  }
  levelFailSignal_ = std::move(levelFailSignal);
  camController_ = camController;
}

void PlayerCharacter::StopListening() {
  if (TapToShootHandler* handler = shootHandler_.Get()) {
    handler->Shot.Unsubscribe(this, &PlayerCharacter::OnShot);
    handler->ShotNowhere.Unsubscribe(this, &PlayerCharacter::OnShotNowhere);
  }
  // With the reference cleared, a second call finds no handler to unsubscribe from, and a later
  // Inject of the same handler subscribes afresh.
  shootHandler_.Reset();
}

void PlayerCharacter::Start() {
  const engine::Transform& t = GetTransform();
  defaultPosition = t.GetPosition();
  defaultRotation = t.GetRotation();
}

void PlayerCharacter::OnDestroy() {
  StopListening();
}

// ---- shots ------------------------------------------------------------------------------------

void PlayerCharacter::OnShot(IShootTarget& target) {
  Weapon::GenericWeapon* gun = weapon.Get();
  // The character is a shoot target too, so a tap on it must not make it shoot itself. An empty
  // magazine ends here, before the arm moves.
  if (&target == static_cast<IShootTarget*>(this) || !target.Enabled() || gun == nullptr ||
      !gun->HasAmmo())
    return;
  gun->Fire(target);
  if (FastIKFabric* ik = ikSolver.Get()) {
    ik->SetTarget(target.Target());
    ik->Shot();
  }
}

void PlayerCharacter::OnShotNowhere(engine::Vec3 direction, float distance) {
  Weapon::GenericWeapon* gun = weapon.Get();
  if (gun == nullptr || !gun->HasAmmo()) return;
  gun->Fire(direction, distance);
  // No target is assigned here: the arm swings to the one the solver still holds, and stays put
  // when it has none. The direction goes to the weapon only.
  if (FastIKFabric* ik = ikSolver.Get()) ik->Shot();
}

void PlayerCharacter::ShootHack(engine::Transform* target) {
  if (target == nullptr) return;
  // Going through OnShot keeps its checks: the character itself, a disabled target or an empty
  // magazine still stops the shot.
  if (IShootTarget* found = target->GetSceneObject().GetComponentInParent<IShootTarget>())
    OnShot(*found);
}

// ---- hit --------------------------------------------------------------------------------------

engine::Transform* PlayerCharacter::Target() const {
  if (engine::Transform* point = enemyTargetPoint.Get()) return point;
  return &GetTransform();
}

void PlayerCharacter::Trigger(Weapon::WeaponHit hit) {
  // The level's end is final: a shot that lands after the level was won or lost (a bolt in
  // flight, an enemy still firing, a second hit) changes nothing. The hit decides the loss at
  // once; its report follows when the fall has been seen.
  std::shared_ptr<LevelCompletionHandler> signal = levelFailSignal_;
  // A false from Decide means a result already stands, and returning here leaves the arm, ragdoll,
  // camera and listeners untouched.
  if (signal != nullptr) {
    LevelCompletionHandler::LevelFinishResult loss;
    loss.Win = false;
    loss.BaseReward = 0;
    loss.Multiplier = 0.0f;
    loss.Progress = 0.0f;
    if (!signal->Decide(loss)) return;
  }
  // The solver goes off before the ragdoll starts, because while enabled it bends the arm bones
  // after each frame update and would pull against the fall.
  SetGunIK(false);
  Ragdoll(true);
  if (CamController* cam = camController_.Get()) cam->Dead();
  onTriggered_.Raise(hit);
  // Real time: the report must not wait longer when something has slowed the game down.
  engine::tween::DelayedCall(
      kLossReportDelay,
      [signal] {
        // The lambda owns a share of the handler, so the report reaches the one that decided the
        // loss even if Inject replaces the member within that second.
        if (signal != nullptr) signal->RaiseDecided();
      },
      engine::tween::TimeMode::Real)
      .SetLink(*this);
}

// ---- level start ------------------------------------------------------------------------------

void PlayerCharacter::ResetActor() {
  Ragdoll(false);
  SetState(kMovementParameter, PlayerMovementState::Idle);
  GetTransform().SetPositionAndRotation(defaultPosition, defaultRotation);
  if (Weapon::GenericWeapon* gun = weapon.Get()) gun->ResetAmmo();
  // A follower still running from the previous level could carry the character away from the pose
  // just restored.
  if (engine::SplineFollower* follower = splineFollower.Get()) {
    follower->follow = false;
    follower->SetSpline(nullptr);
  }
}

// ---- arm solver -------------------------------------------------------------------------------

bool PlayerCharacter::GunIK() const {
  const FastIKFabric* ik = ikSolver.Get();
  return ik != nullptr && ik->IsEnabled();
}

void PlayerCharacter::SetGunIK(bool on) {
  FastIKFabric* ik = ikSolver.Get();
  if (ik != nullptr && ik->IsEnabled() != on) ik->SetEnabled(on);
}

engine::Transform* PlayerCharacter::GunIKTarget() const {
  const FastIKFabric* ik = ikSolver.Get();
  return ik != nullptr ? ik->Target() : nullptr;
}

void PlayerCharacter::SetGunIKTarget(engine::Transform* target) {
  // More than a plain store: SetTarget also parks the aim point ahead of the arm, creates that
  // point when absent, and throws when the solver has no referenceForward.
  if (FastIKFabric* ik = ikSolver.Get()) ik->SetTarget(target);
}
