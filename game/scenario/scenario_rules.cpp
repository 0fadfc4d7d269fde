// Scenario steps: movement steps need their spline or target (their speeds are field ranges the
// loader checks), a group shooting step sits on its enemy group.

#include "game/scenario/scenario_rules.h"

#include <string>

#include "engine/reflect/type_registry.h"
#include "game/enemies/enemy_group.h"
#include "game/scenario/enemy_group_shooting_step.h"
#include "game/scenario/object_spline_move_step.h"
#include "game/scenario/player_move_step.h"
#include "game/scenario/player_spline_jump_step.h"
#include "game/scenario/player_spline_move_step.h"

namespace game {
namespace {

using namespace CustomScenarioSteps;
using engine::RuleReport;
using engine::RuleSeverity;

void Needs(RuleReport& report, bool set, const char* field, const char* what) {
  if (!set) report.Flag(field, std::string("no ") + field + " is set: the step has " + what);
}

}  // namespace

void RegisterScenarioRules(engine::TypeRegistry& registry) {
  const char* summary =
      "a movement step names what it moves along or to (spline, targetPosition, target)";
  registry.Rule<PlayerMoveStep>(
      "move-target", RuleSeverity::Error, summary, [](const PlayerMoveStep& s, RuleReport& report) {
        Needs(report, static_cast<bool>(s.targetPosition), "targetPosition", "nowhere to walk");
      });
  registry.Rule<PlayerSplineMoveStep>("move-target", RuleSeverity::Error, summary,
                                      [](const PlayerSplineMoveStep& s, RuleReport& report) {
                                        Needs(report, static_cast<bool>(s.spline), "spline",
                                              "no path to follow");
                                      });
  registry.Rule<PlayerSplineJumpStep>("move-target", RuleSeverity::Error, summary,
                                      [](const PlayerSplineJumpStep& s, RuleReport& report) {
                                        Needs(report, static_cast<bool>(s.spline), "spline",
                                              "no path to jump along");
                                      });
  registry.Rule<ObjectSplineMoveStep>(
      "move-target", RuleSeverity::Error, summary,
      [](const ObjectSplineMoveStep& s, RuleReport& report) {
        Needs(report, static_cast<bool>(s.target), "target", "nothing to move");
        Needs(report, static_cast<bool>(s.spline), "spline", "no path to follow");
      });
  registry.Rule<EnemyGroupShootingStep>(
      "group-shooting-step", RuleSeverity::Error,
      "an enemy group shooting step sits on an object with an enemy group",
      [](const EnemyGroupShootingStep& s, RuleReport& report) {
        if (s.GetSceneObject().GetComponent<Enemy::EnemyGroup>() == nullptr)
          report.Flag("",
                      "an EnemyGroupShootingStep shoots with the Enemy.EnemyGroup of its own "
                      "object, and this object has none");
      });
}

}  // namespace game
