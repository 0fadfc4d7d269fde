#pragma once
// CombatStepsTest: the player-steps fixture (the player's character, tap handler, camera rig and
// level completion handler, bound) with standard enemies built in code. A grunt stands 10 units
// ahead of the player facing away from it (so it never sees the player on its own), with a head
// and a torso zone and a weapon that notes every aimed request instead of shooting. A squad is
// an object with an EnemyGroup of grunts and an EnemyGroupShootingStep beside it.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "game/enemies/enemy_group.h"
#include "game/enemies/generic_enemy.h"
#include "game/scenario/enemy_group_shooting_step.h"
#include "game/weapons/generic_weapon.h"
#include "tests/game/scenario/player_steps_fixture.h"

namespace scenario_test {

/// One aimed request, as a NotingWeapon noted it.
struct ShotNote {
  std::string enemy;  ///< the enemy's object name
  double time = 0;    ///< scaled time
};

/// A weapon that notes every aimed request and fires nothing.
class NotingWeapon : public Weapon::GenericWeapon {
 public:
  std::shared_ptr<std::vector<ShotNote>> notes;
  using GenericWeapon::Fire;
  void Fire(IShootTarget& target) override;
};

struct Squad {
  engine::SceneObject* object = nullptr;
  Enemy::EnemyGroup* group = nullptr;
  CustomScenarioSteps::EnemyGroupShootingStep* step = nullptr;
};

class CombatStepsTest : public PlayerStepsTest {
 protected:
  CombatStepsTest() { Rig(); }

  /// A grunt at (x, 0, 10) facing +Z; it has woken when this returns.
  Enemy::GenericEnemy& Grunt(const std::string& name, float x = 0.0f);
  /// An object named "Squad" with a group of `members` and a shooting step of `shootDelay`; both
  /// have woken when this returns.
  Squad MakeSquad(const std::vector<Enemy::GenericEnemy*>& members, float shootDelay = 0.5f);

  double Now() { return Eng().GetClock().time; }
  std::vector<std::string> Shooters() const;

  /// Every aimed request of every grunt, in order.
  std::shared_ptr<std::vector<ShotNote>> shots = std::make_shared<std::vector<ShotNote>>();
};

}  // namespace scenario_test
