#pragma once
// CameraAimGroup: a camera target group of enemies that drops its dead. From its first frame it
// listens to the Dead event of every member that is a spline enemy or a boss; each death removes
// that enemy's transform from the members and raises TargetsChanged, so that a camera framing the
// group follows the living ones. Other members (standard enemies, the player, plain points) stay.
//
// The camera controller reads customFrameSize and frameSize when it zooms onto the group.

#include "engine/camera/camera_target_group.h"
#include "engine/core/event.h"
#include "engine/core/transform.h"
#include "game/enemies/boss_enemy.h"
#include "game/enemies/spline_enemy.h"

namespace Enemy {

class CameraAimGroup : public engine::CameraTargetGroup {
 public:
  /// Raised after a dead enemy was removed from the members.
  engine::Event<> TargetsChanged;

  // ---- authored -----------------------------------------------------------------------------
  /// When true, framing this group multiplies the camera's default framing size by frameSize.
  bool customFrameSize = false;
  /// The framing factor.
  float frameSize = 0.8f;

  /// The group's first frame, then the death listeners: spline enemies first, then bosses.
  void Start() override;

 private:
  void OnEnemyDead(SplineEnemy& sender);
  void OnBossDead(BossEnemy& sender);
  /// Removes `tr` from the members, then raises TargetsChanged.
  void OnEntityDead(engine::Transform& tr);
};

}  // namespace Enemy
