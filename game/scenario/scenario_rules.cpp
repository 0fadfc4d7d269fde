// Scenario steps: movement steps need their spline or target (their speeds are field ranges the
// loader checks), a group shooting step sits on its enemy group.

#include "game/scenario/scenario_rules.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/animation/animation_controller.h"
#include "engine/core/closest_name.h"
#include "engine/reflect/type_registry.h"
#include "game/enemies/animated_ragdoll_entity.h"
#include "game/enemies/enemy_group.h"
#include "game/scenario/animated_ragdoll_play_step.h"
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

// The last argument finishes the sentence: "spline" with "no path to follow" reads "no spline is
// set: the step has no path to follow".
void Needs(RuleReport& report, bool set, const char* field, const char* what) {
  // The std::string comes first because two character pointers cannot be joined with +.
  if (!set) report.Flag(field, std::string("no ") + field + " is set: the step has " + what);
}

// The actor plays the state on the first layer of each of its controllers: a name that is not a
// state there plays nothing.
void CheckPlayState(const AnimatedRagdollPlayStep& step, RuleReport& report) {
  const Misc::AnimatedRagdollEntity* actor = step.target.Get();
  // Without an actor or a state name there is nothing to compare, so the rule reports nothing.
  if (actor == nullptr || step.stateName.empty()) return;
  // An actor without authored animators takes those of its hierarchy at its wake-up.
  std::vector<const engine::AnimationController*> animators;
  // Empty entries in the authored list are skipped.
  for (const auto& animator : actor->animators)
    if (animator) animators.push_back(animator.Get());
  // This tests the authored list, not the collected one: a list holding only empty entries still
  // counts as authored, so the hierarchy is not searched.
  if (actor->animators.empty())
    for (const engine::AnimationController* found :
         actor->GetComponentsInChildren<engine::AnimationController>())
      animators.push_back(found);
  // Controllers are checked one by one, so a name missing from two of them is reported twice.
  for (const engine::AnimationController* animator : animators) {
    // Also guards the front() call below, which needs at least one layer.
    if (!animator->controller || animator->controller->layers.empty()) continue;
    const engine::AnimationLayer& layer = animator->controller->layers.front();
    std::vector<std::string> names;
    for (const engine::AnimationState& state : layer.states) names.push_back(state.name);
    // The comparison is exact, including case: "idle" does not match a state named "Idle".
    if (std::find(names.begin(), names.end(), step.stateName) != names.end()) continue;
    std::string message = "the controller '" + animator->controller->name + "' has no state '" +
                          step.stateName + "' in its layer '" + layer.name + "'";
    // The hint is added only when a close enough name comes back.
    if (const std::string closest = engine::ClosestName(step.stateName, names); !closest.empty())
      message += " (did you mean '" + closest + "'?)";
    report.Flag("stateName", message + ": the step plays nothing");
  }
}

}  // namespace

void RegisterScenarioRules(engine::TypeRegistry& registry) {
  // Shared by the four move-target rules; as a string literal it lives as long as the program, so
  // it outlasts this function.
  const char* summary =
      "a movement step names what it moves along or to (spline, targetPosition, target)";
  // The same rule name is registered once per step type, each time with a check for that type's
  // own fields.
  registry.Rule<PlayerMoveStep>(
      "move-target", RuleSeverity::Error, summary, [](const PlayerMoveStep& s, RuleReport& report) {
        // The cast turns the reference into a plain yes or no: whether it is set.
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
        // Both checks run, so a step lacking target and spline gets two reports.
        Needs(report, static_cast<bool>(s.target), "target", "nothing to move");
        Needs(report, static_cast<bool>(s.spline), "spline", "no path to follow");
      });
  // Uses the named function above because its check is longer than a field test.
  registry.Rule<AnimatedRagdollPlayStep>(
      "play-state", RuleSeverity::Error,
      "an animation step names a state of its actor's controllers", CheckPlayState);
  registry.Rule<EnemyGroupShootingStep>(
      "group-shooting-step", RuleSeverity::Error,
      "an enemy group shooting step sits on an object with an enemy group",
      [](const EnemyGroupShootingStep& s, RuleReport& report) {
        // The field name is left empty because the group is not an authored field of the step; the
        // report concerns the object it sits on.
        if (s.GetSceneObject().GetComponent<Enemy::EnemyGroup>() == nullptr)
          report.Flag("",
                      "an EnemyGroupShootingStep shoots with the Enemy.EnemyGroup of its own "
                      "object, and this object has none");
      });
}

}  // namespace game
