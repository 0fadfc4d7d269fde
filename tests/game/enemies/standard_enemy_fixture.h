#pragma once
// The standard-enemy tests' world: the player's character at the origin facing +Z, with a hull
// collider on the "Player" layer and a sight point 1.5 above its feet, and standard enemies
// ("grunts") built in code. A grunt has a main body, a head and a torso zone, an animation
// controller with the trigger "SeePlayer", a sight indicator and a weapon that notes each aimed
// request instead of shooting.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_controller.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "game/enemies/enemy_bodypart.h"
#include "game/enemies/generic_enemy.h"
#include "game/player/fast_ik_fabric.h"
#include "game/weapons/generic_weapon.h"
#include "tests/game/enemies/enemies_test_support.h"
#include "tests/support/player_rig.h"

namespace enemies_test {

/// One aimed fire request, as a RecordingWeapon noted it.
struct FireRecord {
  std::string enemy;  ///< the name of the weapon's enemy (the gun's parent object)
  double realTime = 0;
  double time = 0;
  IShootTarget* target = nullptr;
};

/// A weapon that notes every aimed request in a shared journal and fires nothing.
class RecordingWeapon : public Weapon::GenericWeapon {
 public:
  std::shared_ptr<std::vector<FireRecord>> journal = std::make_shared<std::vector<FireRecord>>();
  using GenericWeapon::Fire;
  void Fire(IShootTarget& target) override;
};

struct GruntOptions {
  engine::Vec3 position{0, 0, 10};
  /// Degrees about Y; 180 faces the player at the origin from +Z.
  float yaw = 180.0f;
  bool weapon = true;
  /// A two-bone arm with a solver whose reference is the grunt's root.
  bool solver = false;
};

struct Grunt {
  engine::SceneObject* root = nullptr;
  Enemy::GenericEnemy* enemy = nullptr;
  RecordingWeapon* weapon = nullptr;  ///< null without one
  Enemy::EnemyBodypart* head = nullptr;
  Enemy::EnemyBodypart* torso = nullptr;
  engine::AnimationController* animator = nullptr;
  engine::SceneObject* indicator = nullptr;
  FastIKFabric* solver = nullptr;  ///< null without one

  void Wake() const { root->SetActive(true); }
};

class StandardEnemyTest : public ActorTest {
 protected:
  StandardEnemyTest();
  ~StandardEnemyTest() override;

  /// A grunt, inactive (fields may be set before Wake). Its weapon writes to `fires`.
  Grunt MakeGrunt(const std::string& name, const GruntOptions& options = {});
  /// A grunt that has woken; its first frame is the next frame.
  Grunt SpawnGrunt(const std::string& name, const GruntOptions& options = {}) {
    Grunt grunt = MakeGrunt(name, options);
    grunt.Wake();
    return grunt;
  }
  /// A wall on the "Default" layer across the line from the grunts at +Z to the player.
  engine::SceneObject& Wall(float z = 5.0f);

  double RealNow() { return Eng().GetClock().realTime; }
  /// Runs frames until `done` holds or `seconds` of real time have passed; false on timeout.
  bool RunUntil(const std::function<bool()>& done, double seconds);

  testing_support::PlayerRig player_;
  /// Every aimed request of every grunt's weapon, in order.
  std::shared_ptr<std::vector<FireRecord>> fires = std::make_shared<std::vector<FireRecord>>();
};

}  // namespace enemies_test
