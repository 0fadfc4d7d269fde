// Enemies and props: the hit zones that shots reach, a boss's phases, bar and weapon, the weapon
// of the enemies that shoot, and the looks and effects that a prop's break uses.

#include <string>
#include <vector>

#include "app/authoring_rules.h"
#include "game/enemies/barrel_prop.h"
#include "game/enemies/base_enemy.h"
#include "game/enemies/boss_enemy.h"
#include "game/enemies/generic_enemy.h"
#include "game/enemies/generic_prop.h"
#include "game/enemies/multi_switch_prop.h"
#include "game/enemies/spline_enemy.h"

namespace app {
namespace {

// An empty hitMap gets one error for the whole field. Otherwise every entry is examined and each
// faulty one reported separately, so an author sees them all in one pass.
void CheckHitMaps(AuthoringCheck& check) {
  for (const Enemy::BaseEnemy* enemy : check.Components<Enemy::BaseEnemy>()) {
    if (enemy->hitMap.empty())
      check.Error(*enemy, "hitMap", "the hitMap is empty: no shot can reach this enemy");
    for (size_t i = 0; i < enemy->hitMap.size(); ++i) {
      // The index goes along with the error as well as into its text. Both count from zero: the
      // second entry is "hitMap entry 1".
      const int index = static_cast<int>(i);
      // The reference is tested before Target() is asked for, because the second message also
      // reads the name of the object it points to. An entry therefore gets at most one of the two
      // errors.
      if (!enemy->hitMap[i].target)
        check.Error(*enemy, "hitMap", "hitMap entry " + std::to_string(i) + " names no object",
                    index);
      else if (enemy->hitMap[i].Target() == nullptr)
        check.Error(*enemy, "hitMap",
                    "hitMap entry " + std::to_string(i) + " ('" +
                        enemy->hitMap[i].target->GetName() +
                        "') carries no shoot target (an Enemy.EnemyBodypart, say)",
                    index);
    }
  }
}

// The checks do not depend on each other, so a boss with nothing filled in gets four errors:
// healthPoints, hpBarRoot, hpBarValue and weapon.
void CheckBosses(AuthoringCheck& check) {
  for (const Enemy::BossEnemy* boss : check.Components<Enemy::BossEnemy>()) {
    if (boss->healthPoints.empty())
      check.Error(*boss, "healthPoints", "a boss needs at least one phase: it cannot be hurt");
    // A boss with phases of 5 and 0 points gets one error, "phase 1 has 0 points". A value of 1 is
    // the lowest that passes, and negative values fail like zero.
    for (size_t i = 0; i < boss->healthPoints.size(); ++i)
      if (boss->healthPoints[i].Value < 1)
        check.Error(*boss, "healthPoints",
                    "phase " + std::to_string(i) + " has " +
                        std::to_string(boss->healthPoints[i].Value) +
                        " points; each phase needs at least 1",
                    static_cast<int>(i));
    if (!boss->hpBarRoot)
      check.Error(*boss, "hpBarRoot", "no hpBarRoot is set: the health bar is never hidden");
    if (!boss->hpBarValue)
      check.Error(*boss, "hpBarValue", "no hpBarValue is set: a hit on the boss fails");
    if (!boss->weapon) check.Error(*boss, "weapon", "no weapon is set: the boss cannot shoot");
  }
}

// The same empty field weighs differently by type: an error for a SplineEnemy, a warning for a
// GenericEnemy.
void CheckEnemyWeapons(AuthoringCheck& check) {
  for (const Enemy::SplineEnemy* enemy : check.Components<Enemy::SplineEnemy>())
    if (!enemy->weapon) check.Error(*enemy, "weapon", "no weapon is set: the enemy cannot shoot");
  // A standard enemy without a weapon sees the player and never fires: it works, but is rarely
  // meant.
  for (const Enemy::GenericEnemy* enemy : check.Components<Enemy::GenericEnemy>())
    if (!enemy->weapon)
      check.Warning(*enemy, "weapon", "no weapon is set: the enemy aims but never fires");
}

// Takes the result of the test instead of the field itself, so one helper serves references of
// different types. The field name is used twice, as the error's place and in its text: "no breakFx
// is set: the prop's break fails". It is a plain string, so renaming a member means changing it by
// hand as well.
void NeedsPart(AuthoringCheck& check, const engine::Component& prop, bool set, const char* field,
               const char* what) {
  if (!set) check.Error(prop, field, std::string("no ") + field + " is set: " + what);
}

// Each missing part is an error of its own: a GenericProp with neither normal nor broken gets two.
// The three prop types have separate loops because their breaks use different fields.
void CheckProps(AuthoringCheck& check) {
  for (const Enemy::GenericProp* prop : check.Components<Enemy::GenericProp>()) {
    NeedsPart(check, *prop, static_cast<bool>(prop->normal), "normal", "the prop's break fails");
    NeedsPart(check, *prop, static_cast<bool>(prop->broken), "broken", "the prop's break fails");
  }
  for (const Enemy::BarrelProp* prop : check.Components<Enemy::BarrelProp>()) {
    NeedsPart(check, *prop, static_cast<bool>(prop->normal), "normal", "the barrel's break fails");
    NeedsPart(check, *prop, static_cast<bool>(prop->explosionFx), "explosionFx",
              "the barrel's break fails");
  }
  for (const Enemy::MultiSwitchProp* prop : check.Components<Enemy::MultiSwitchProp>())
    NeedsPart(check, *prop, static_cast<bool>(prop->breakFx), "breakFx", "the prop's break fails");
}

}  // namespace

// Each entry pairs a rule's name and description with the function that carries it out. The
// descriptions restate the conditions in words, and nothing ties the two together, so a changed
// check needs its text changed too.
void AddEnemyRules(std::vector<AuthoringRule>& rules) {
  rules.push_back({"hit-map",
                   "an enemy's hitMap is not empty and each entry's object carries a shoot target",
                   CheckHitMaps});
  rules.push_back({"boss",
                   "a boss has at least one phase, each of at least 1 point, and its hpBarRoot, "
                   "hpBarValue and weapon",
                   CheckBosses});
  rules.push_back({"enemy-weapon",
                   "a spline enemy has its weapon (a standard enemy without one is a warning)",
                   CheckEnemyWeapons});
  rules.push_back({"prop-looks",
                   "a prop has what its break uses: normal and broken (GenericProp), normal and "
                   "explosionFx (BarrelProp), breakFx (MultiSwitchProp)",
                   CheckProps});
}

}  // namespace app
