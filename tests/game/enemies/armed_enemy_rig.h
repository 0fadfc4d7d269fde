#pragma once
// ArmedEnemy: a spline enemy or a boss built in code around the player's rig, with what the two
// kinds use: a main rigid body, a head and a torso zone, an animation controller with the
// trigger "SeePlayer" (states "Idle" and "Aim"), a skinned mesh with one "Body" material, a gun
// whose ammunition hits at once ("EnemyBullet"), an arm solver on a one-bone arm (its forward
// reference is the enemy's root), and for spline enemies a sight indicator, for bosses a health
// bar with a fill image. ArmedEnemyTest builds the player's rig first (bound in the container),
// so that enemies receive the player at their wake-up, and counts the hits the player takes.

#include <functional>
#include <memory>
#include <string>

#include "engine/animation/animation_controller.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/runtime/engine.h"
#include "engine/ui/image.h"
#include "game/enemies/boss_enemy.h"
#include "game/enemies/enemy_bodypart.h"
#include "game/enemies/spline_enemy.h"
#include "game/player/fast_ik_fabric.h"
#include "game/weapons/generic_weapon.h"
#include "game/weapons/weapon_hit.h"
#include "tests/game/enemies/enemies_test_support.h"
#include "tests/support/player_rig.h"

namespace enemies_test {

template <class T>
struct ArmedEnemy {
  engine::SceneObject* root = nullptr;
  T* enemy = nullptr;
  engine::Rigidbody* body = nullptr;
  Enemy::EnemyBodypart* head = nullptr;
  Enemy::EnemyBodypart* torso = nullptr;
  engine::AnimationController* animator = nullptr;
  engine::SkinnedMeshRenderer* skin = nullptr;
  Weapon::GenericWeapon* weapon = nullptr;
  FastIKFabric* solver = nullptr;
  /// Spline enemies only.
  engine::SceneObject* indicator = nullptr;
  /// Bosses only.
  engine::SceneObject* barRoot = nullptr;
  engine::Image* bar = nullptr;
  /// The ammunition template, kept alive by the rig.
  std::shared_ptr<engine::SceneObject> ammoTemplate;

  /// Activates the root: the enemy wakes (and is injected).
  void Wake() const { root->SetActive(true); }
  /// The body material's "_Mono", which the default damage effect drives to 1.
  float Mono() const;
};

/// Builds an inactive enemy named `name` at `position`, facing the origin; `setUp` may change
/// fields before wake-up.
template <class T>
ArmedEnemy<T> BuildArmedEnemy(engine::Engine& eng, const std::string& name,
                              const engine::Vec3& position,
                              const std::function<void(ArmedEnemy<T>&)>& setUp = nullptr);

/// A shot with the given ability along +Z.
Weapon::WeaponHit ShotWith(
    Weapon::Ammo::WeaponAbility ability = Weapon::Ammo::WeaponAbility::Default);

class ArmedEnemyTest : public ActorTest {
 protected:
  ArmedEnemyTest();
  ~ArmedEnemyTest() override;

  /// A woken spline enemy (or boss) that has had its first frame.
  ArmedEnemy<Enemy::SplineEnemy> Spline(
      const std::string& name = "Sniper", const engine::Vec3& position = {0, 0, 10},
      const std::function<void(ArmedEnemy<Enemy::SplineEnemy>&)>& setUp = nullptr);
  ArmedEnemy<Enemy::BossEnemy> Boss(
      const std::function<void(ArmedEnemy<Enemy::BossEnemy>&)>& setUp = nullptr);
  /// Frames until `done` holds or `limit` seconds have passed; the seconds it took.
  double RunUntil(const std::function<bool()>& done, double limit = 10.0);
  double RealTime() { return Eng().GetClock().realTime; }

  testing_support::PlayerRig player;
  /// Hits the player has taken, with the real time of each.
  std::vector<double> playerHits;
};

}  // namespace enemies_test
