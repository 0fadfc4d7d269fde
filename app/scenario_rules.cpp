// Scenario steps: movement steps need their spline or target (their speeds are field ranges the
// loader checks), a group shooting step sits on its enemy group.

#include <string>
#include <vector>

#include "app/authoring_rules.h"
#include "game/enemies/enemy_group.h"
#include "game/scenario/enemy_group_shooting_step.h"
#include "game/scenario/object_spline_move_step.h"
#include "game/scenario/player_move_step.h"
#include "game/scenario/player_spline_jump_step.h"
#include "game/scenario/player_spline_move_step.h"

namespace app {
namespace {

using namespace CustomScenarioSteps;

// Reports an error against `field` of `step` when `set` is false and does nothing otherwise. The
// last two arguments are spliced into one sentence, so `what` must read on from "the step has":
// "spline" with "no path to follow" gives "no spline is set: the step has no path to follow".
void Needs(AuthoringCheck& check, const engine::Component& step, bool set, const char* field,
           const char* what) {
  if (!set) check.Error(step, field, std::string("no ") + field + " is set: the step has " + what);
}

// Goes through the movement steps type by type, because each keeps its destination in a different
// field. A new kind of movement step needs its own loop here, or its missing references go
// unreported.
void CheckMoveTargets(AuthoringCheck& check) {
  for (const auto* s : check.Components<PlayerMoveStep>())
    Needs(check, *s, static_cast<bool>(s->targetPosition), "targetPosition", "nowhere to walk");
  for (const auto* s : check.Components<PlayerSplineMoveStep>())
    Needs(check, *s, static_cast<bool>(s->spline), "spline", "no path to follow");
  for (const auto* s : check.Components<PlayerSplineJumpStep>())
    Needs(check, *s, static_cast<bool>(s->spline), "spline", "no path to jump along");
  for (const auto* s : check.Components<ObjectSplineMoveStep>()) {
    // The two checks are independent, so a step with neither target nor spline gets two errors,
    // one for each field.
    Needs(check, *s, static_cast<bool>(s->target), "target", "nothing to move");
    Needs(check, *s, static_cast<bool>(s->spline), "spline", "no path to follow");
  }
}

void CheckGroupShooting(AuthoringCheck& check) {
  // The group is looked up on the step's own scene object, so an EnemyGroup on another object does
  // not satisfy the rule.
  for (const auto* s : check.Components<EnemyGroupShootingStep>())
    if (s->GetSceneObject().GetComponent<Enemy::EnemyGroup>() == nullptr)
      check.Error(*s, "",
                  "an EnemyGroupShootingStep shoots with the Enemy.EnemyGroup of its own object, "
                  "and this object has none");
}

}  // namespace

// Appends to `rules` and leaves the entries already there in place. Each entry pairs a name and a
// one-sentence statement with the function that checks it.
void AddScenarioRules(std::vector<AuthoringRule>& rules) {
  rules.push_back({"move-target",
                   "a movement step names what it moves along or to (spline, targetPosition, "
                   "target)",
                   CheckMoveTargets});
  rules.push_back({"group-shooting-step",
                   "an enemy group shooting step sits on an object with an enemy group",
                   CheckGroupShooting});
}

}  // namespace app
