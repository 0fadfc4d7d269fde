#pragma once
// PlayerCharacter: the player's actor. It carries the weapon, the spline projector and follower
// that the movement steps drive, and an optional arm solver that swings the gun onto what is
// shot. It turns the tap handler's shots into weapon fire, and it is itself a shoot target for
// the enemies: a hit switches the arm solver off, drops the character as a ragdoll, cuts to the
// death camera, tells its listeners (the movement and shooting steps stop), and one second of
// real time later reports the level as lost.
//
// One per scene; the game loop calls ResetActor at every level start, which brings the character
// back to the pose it had at its first frame.

#include <memory>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/spline/spline_follower.h"
#include "engine/spline/spline_projector.h"
#include "game/enemies/animated_ragdoll_entity.h"
#include "game/level_flow/level_completion_handler.h"
#include "game/player/cam_controller.h"
#include "game/player/fast_ik_fabric.h"
#include "game/player/player_movement_state.h"
#include "game/weapons/generic_weapon.h"
#include "game/weapons/shoot_target.h"
#include "game/weapons/tap_to_shoot_handler.h"
#include "game/weapons/weapon_hit.h"

class PlayerCharacter : public Misc::AnimatedRagdollEntity, public IShootTarget {
 public:
  /// Real seconds from a hit to the level-lost report.
  static constexpr float kLossReportDelay = 1.0f;

  // ---- authored -----------------------------------------------------------------------------
  /// The point enemies test their line of sight against.
  engine::Ref<engine::Transform> enemySightBoundsPoint;
  /// Optional: the point enemies aim at (the character's own transform when unset).
  engine::Ref<engine::Transform> enemyTargetPoint;
  engine::Ref<Weapon::GenericWeapon> weapon;
  engine::Ref<engine::SplineProjector> splineProjector;
  engine::Ref<engine::SplineFollower> splineFollower;
  /// Optional: the gun arm's solver; every arm action is skipped without it.
  engine::Ref<FastIKFabric> ikSolver;
  /// World pose recorded at the first frame and restored by ResetActor.
  engine::Vec3 defaultPosition{0.0f};
  engine::Quat defaultRotation{1, 0, 0, 0};

  /// Keeps the three collaborators and listens to the tap handler's Shot and ShotNowhere.
  /// Injecting again moves the subscriptions to the new handler instead of adding more.
  void Inject(TapToShootHandler* shootHandler,
              std::shared_ptr<LevelCompletionHandler> levelFailSignal,
              CamController* camController);

  /// Level start: animated again, "Movement" Idle, the recorded pose, a full magazine, and the
  /// spline follower stopped without a spline.
  void ResetActor();
  /// Fires at the shoot target on `target` or its nearest ancestor as if it had been tapped.
  void ShootHack(engine::Transform* target);

  // ---- IShootTarget -------------------------------------------------------------------------
  bool EmitHitMarker() const override { return true; }
  bool Enabled() const override { return IsEnabled(); }
  void SetEnabled(bool enabled) override { Behaviour::SetEnabled(enabled); }
  /// `enemyTargetPoint` when set, else the character's own transform.
  engine::Transform* Target() const override;
  engine::Event<Weapon::WeaponHit>& OnTriggered() override { return onTriggered_; }
  /// The character is hit: the level is decided as lost at once (reward 0, multiplier 0,
  /// progress 0), then arm solver off, ragdoll on, death camera, OnTriggered, and the report
  /// of that loss one real second later. A hit once the level's result is decided (won, or
  /// lost by an earlier hit) does nothing. Without a completion handler every hit falls.
  void Trigger(Weapon::WeaponHit hit) override;

  // ---- values -------------------------------------------------------------------------------
  /// Whether the arm solver is enabled (false without one).
  bool GunIK() const;
  /// Switches the arm solver when there is one and its state differs.
  void SetGunIK(bool on);
  /// The arm solver's target (null without a solver).
  engine::Transform* GunIKTarget() const;
  /// Assigns the arm solver's target (nothing without a solver).
  void SetGunIKTarget(engine::Transform* target);
  /// The root listener of the character's animation events.
  AnimationEventListener* AnimationEvents() const { return eventListener.Get(); }
  engine::Transform* EnemySightPoint() const { return enemySightBoundsPoint.Get(); }
  engine::SplineProjector* SplineProjector() const { return splineProjector.Get(); }
  engine::SplineFollower* SplineFollower() const { return splineFollower.Get(); }

  TapToShootHandler* ShootHandler() const { return shootHandler_.Get(); }
  const std::shared_ptr<LevelCompletionHandler>& LevelFailSignal() const {
    return levelFailSignal_;
  }
  CamController* CameraController() const { return camController_.Get(); }

  /// Records the default pose.
  void Start() override;
  /// Stops listening to the tap handler.
  void OnDestroy() override;

 private:
  void OnShot(IShootTarget& target);
  void OnShotNowhere(engine::Vec3 direction, float distance);
  void StopListening();

  engine::Ref<TapToShootHandler> shootHandler_;
  std::shared_ptr<LevelCompletionHandler> levelFailSignal_;
  engine::Ref<CamController> camController_;
  engine::Event<Weapon::WeaponHit> onTriggered_;
};
