// Enemies and props: the hit zones that shots reach, a boss's phases, bar and weapon, the weapon
// of the enemies that shoot, and the looks and effects that a prop's break uses.

#include "game/enemies/enemy_rules.h"

#include <string>

#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_registry.h"
#include "game/enemies/barrel_prop.h"
#include "game/enemies/base_enemy.h"
#include "game/enemies/boss_enemy.h"
#include "game/enemies/generic_enemy.h"
#include "game/enemies/generic_prop.h"
#include "game/enemies/multi_switch_prop.h"
#include "game/enemies/spline_enemy.h"

namespace game {
namespace {

using engine::RuleReport;
using engine::RuleSeverity;

// Tells an entry that names no object from one whose object has no shoot target, since the
// remedies differ. An empty map gets one finding for the whole field; a bad entry carries its
// index, so several can be reported in one pass.
void CheckHitMap(const Enemy::BaseEnemy& enemy, RuleReport& report) {
  if (enemy.hitMap.empty())
    report.Flag("hitMap", "the hitMap is empty: no shot can reach this enemy");
  for (size_t i = 0; i < enemy.hitMap.size(); ++i) {
    const int index = static_cast<int>(i);
    // This test comes first because the branch below reads the object's name for its message.
    if (!enemy.hitMap[i].target)
      report.Flag("hitMap", "hitMap entry " + std::to_string(i) + " names no object", index);
    else if (enemy.hitMap[i].Target() == nullptr)
      report.Flag("hitMap",
                  "hitMap entry " + std::to_string(i) + " ('" + enemy.hitMap[i].target->GetName() +
                      "') carries no shoot target (an Enemy.EnemyBodypart, say)",
                  index);
  }
}

// An empty map passes, as only entries that exist are looked at. The key is printed by its enum
// name so that the author can find the ability concerned.
void CheckHitEffects(const Enemy::BaseEnemy& enemy, RuleReport& report) {
  for (size_t i = 0; i < enemy.hitEffectMap.size(); ++i)
    if (!enemy.hitEffectMap[i].handler)
      report.Flag("hitEffectMap",
                  "hitEffectMap entry " + std::to_string(i) + " (" +
                      engine::EnumValueName(enemy.hitEffectMap[i].key) +
                      ") names no damage effect; that ability falls back to the default",
                  static_cast<int>(i));
}

// The enemy looks its body up on its own object when the field is empty.
void CheckRigidBody(const Enemy::BaseEnemy& enemy, RuleReport& report) {
  // The component lookup runs only when the field is empty, so a body set by hand is accepted
  // wherever it sits.
  if (!enemy.rigidbody && enemy.GetComponent<engine::Rigidbody>() == nullptr)
    report.Flag("rigidbody",
                "no rigidbody is set and the object has none: the enemy falls without the push "
                "of the shot");
}

// The checks are independent of each other: a boss with several gaps gets a finding for each in
// the same run instead of one at a time.
void CheckBoss(const Enemy::BossEnemy& boss, RuleReport& report) {
  if (boss.healthPoints.empty())
    report.Flag("healthPoints", "a boss needs at least one phase: it cannot be hurt");
  // Phases are numbered from 0 in the message, matching the index passed with it. Points of 3, 0
  // and 2 flag only "phase 1 has 0 points". With no phases the loop does nothing, which is why
  // emptiness is tested separately above.
  for (size_t i = 0; i < boss.healthPoints.size(); ++i)
    if (boss.healthPoints[i].Value < 1)
      report.Flag("healthPoints",
                  "phase " + std::to_string(i) + " has " +
                      std::to_string(boss.healthPoints[i].Value) +
                      " points; each phase needs at least 1",
                  static_cast<int>(i));
  if (!boss.hpBarRoot)
    report.Flag("hpBarRoot", "no hpBarRoot is set: the health bar is never hidden");
  if (!boss.hpBarValue) report.Flag("hpBarValue", "no hpBarValue is set: a hit on the boss fails");
  if (!boss.weapon) report.Flag("weapon", "no weapon is set: the boss cannot shoot");
}

// Shared by the three prop registrations below, which use one rule name, so the text has to cover
// every one of those types. Extend it when a prop type gains or loses a required part.
constexpr const char* kPropLooks =
    "a prop has what its break uses: normal and broken (GenericProp), normal and explosionFx "
    "(BarrelProp), breakFx (MultiSwitchProp)";

// `field` serves both as the key of the finding and as a word in its message, so it must be the
// member's exact name. A missing `broken` reads "no broken is set: the prop's break fails"; `what`
// supplies the consequence after the colon.
void NeedsPart(RuleReport& report, bool set, const char* field, const char* what) {
  if (!set) report.Flag(field, std::string("no ") + field + " is set: " + what);
}

}  // namespace

void RegisterEnemyRules(engine::TypeRegistry& registry) {
  // An error, because without a reachable hit zone shots cannot touch the enemy at all.
  registry.Rule<Enemy::BaseEnemy>(
      "hit-map", RuleSeverity::Error,
      "an enemy's hitMap is not empty and each entry's object carries a shoot target", CheckHitMap);
  // Only a warning: an entry without a handler still works through the default effect.
  registry.Rule<Enemy::BaseEnemy>("hit-effects", RuleSeverity::Warning,
                                  "each entry of an enemy's hitEffectMap names its damage effect",
                                  CheckHitEffects);
  registry.Rule<Enemy::BaseEnemy>(
      "enemy-body", RuleSeverity::Error,
      "an enemy has a rigid body (its rigidbody field, or one on its own object)", CheckRigidBody);
  // One rule covers phases, bar and weapon, so they share a severity; giving one of them a
  // different severity means splitting it into a rule of its own.
  registry.Rule<Enemy::BossEnemy>("boss", RuleSeverity::Error,
                                  "a boss has at least one phase, each of at least 1 point, and "
                                  "its hpBarRoot, hpBarValue and weapon",
                                  CheckBoss);
  // An error here, while the same gap on a standard enemy below is a warning, so the two weapon
  // checks stay separate rules.
  registry.Rule<Enemy::SplineEnemy>(
      "spline-enemy-weapon", RuleSeverity::Error, "a spline enemy has its weapon",
      [](const Enemy::SplineEnemy& enemy, RuleReport& report) {
        if (!enemy.weapon) report.Flag("weapon", "no weapon is set: the enemy cannot shoot");
      });
  // A standard enemy without a weapon sees the player and never fires: it works, but is rarely
  // meant.
  registry.Rule<Enemy::GenericEnemy>(
      "enemy-weapon", RuleSeverity::Warning, "a standard enemy has its weapon",
      [](const Enemy::GenericEnemy& enemy, RuleReport& report) {
        if (!enemy.weapon)
          report.Flag("weapon", "no weapon is set: the enemy aims but never fires");
      });
  // The prop types are registered one by one because each needs different parts; a new type with
  // parts of its own needs its own registration under this name.
  registry.Rule<Enemy::GenericProp>(
      "prop-looks", RuleSeverity::Error, kPropLooks,
      [](const Enemy::GenericProp& prop, RuleReport& report) {
        // The cast reduces the reference to a plain flag, which lets NeedsPart serve parts of any
        // type. Both parts are checked, so a prop lacking the two gets two findings.
        NeedsPart(report, static_cast<bool>(prop.normal), "normal", "the prop's break fails");
        NeedsPart(report, static_cast<bool>(prop.broken), "broken", "the prop's break fails");
      });
  registry.Rule<Enemy::BarrelProp>("prop-looks", RuleSeverity::Error, kPropLooks,
                                   [](const Enemy::BarrelProp& prop, RuleReport& report) {
                                     NeedsPart(report, static_cast<bool>(prop.normal), "normal",
                                               "the barrel's break fails");
                                     NeedsPart(report, static_cast<bool>(prop.explosionFx),
                                               "explosionFx", "the barrel's break fails");
                                   });
  registry.Rule<Enemy::MultiSwitchProp>("prop-looks", RuleSeverity::Error, kPropLooks,
                                        [](const Enemy::MultiSwitchProp& prop, RuleReport& report) {
                                          NeedsPart(report, static_cast<bool>(prop.breakFx),
                                                    "breakFx", "the prop's break fails");
                                        });
}

}  // namespace game
