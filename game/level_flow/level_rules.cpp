// A level's flow: it starts from its start trigger, a scenario that the start (or a callback)
// fires reaches the step that ends it, its squads wait inactive until a step wakes them, and
// each standard enemy it places belongs to a group that a step fights. These mistakes load and
// play without an error and leave the level stalled or unwinnable, so they are caught here.

#include "game/level_flow/level_rules.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/callback_list.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"
#include "game/enemies/enemy_group.h"
#include "game/enemies/generic_enemy.h"
#include "game/level_flow/biome.h"
#include "game/level_flow/game_level.h"
#include "game/scenario/auto_start_trigger.h"
#include "game/scenario/base_scenario.h"
#include "game/scenario/composite_parallel_scenario_step.h"
#include "game/scenario/composite_scenario_step.h"
#include "game/scenario/enemy_group_shooting_step.h"
#include "game/scenario/level_completed_step.h"
#include "game/scenario/step_by_step_scenario.h"

namespace game {
namespace {

using engine::RuleReport;
using engine::RuleSeverity;

template <class T>
std::vector<const T*> Find(RuleReport& report) {
  std::vector<const T*> found;
  for (const engine::SceneObject* object : report.Objects())
    for (const auto& c : object->Components())
      if (const auto* t = dynamic_cast<const T*>(c.get())) found.push_back(t);
  return found;
}

// Every object that some authored callback list of the checked objects names as its target.
std::set<const engine::Object*> CallbackTargets(RuleReport& report) {
  std::set<const engine::Object*> targets;
  const engine::TypeRegistry& registry = engine::TypeRegistry::Global();
  for (const engine::SceneObject* object : report.Objects())
    for (const auto& c : object->Components())
      for (const engine::TypeInfo* t = registry.FindFor(*c); t != nullptr; t = t->Base())
        for (const engine::FieldInfo& field : t->fields) {
          if (dynamic_cast<const engine::CodecFor<engine::CallbackList>::Codec*>(
                  field.codec.get()) == nullptr ||
              !t->fromObject)
            continue;
          void* self = t->fromObject(c.get());
          if (self == nullptr) continue;
          const auto* list = static_cast<const engine::CallbackList*>(field.access(self));
          for (const engine::CallbackEntry& entry : list->entries)
            if (const engine::Object* target = entry.target.Get()) targets.insert(target);
        }
  return targets;
}

// The steps that the level can play: those of every scenario one of whose triggers fires
// (the level's start trigger, a trigger that fires on its own, one that a callback fires), and
// the steps of the composite steps among them.
std::set<const engine::Component*> ReachableSteps(RuleReport& report,
                                                  const ScenarioEngine::ScenarioTrigger& start) {
  const std::set<const engine::Object*> called = CallbackTargets(report);
  const auto fires = [&](const engine::Ref<ScenarioEngine::ScenarioTrigger>& trigger) {
    const ScenarioEngine::ScenarioTrigger* t = trigger.Get();
    return t != nullptr &&
           (t == &start || called.count(t) != 0 ||
            dynamic_cast<const CustomScenarioTriggers::AutoStartTrigger*>(t) != nullptr);
  };
  std::vector<const engine::Component*> pending;
  for (const StepByStepScenario* scenario : Find<StepByStepScenario>(report))
    if (std::any_of(scenario->triggers.begin(), scenario->triggers.end(), fires))
      for (const auto& step : scenario->steps)
        if (step) pending.push_back(step.Get());
  for (const ScenarioEngine::BaseScenario* scenario : Find<ScenarioEngine::BaseScenario>(report))
    if (std::any_of(scenario->triggers.begin(), scenario->triggers.end(), fires) && scenario->step)
      pending.push_back(scenario->step.Get());
  std::set<const engine::Component*> reached;
  while (!pending.empty()) {
    const engine::Component* step = pending.back();
    pending.pop_back();
    if (!reached.insert(step).second) continue;
    if (const auto* composite =
            dynamic_cast<const CustomScenarioSteps::CompositeScenarioStep*>(step))
      for (const auto& inner : composite->steps)
        if (inner) pending.push_back(inner.Get());
    if (const auto* parallel =
            dynamic_cast<const ScenarioEngine::CompositeParallelScenarioStep*>(step))
      for (const auto& inner : parallel->internalSteps)
        if (inner) pending.push_back(inner.Get());
  }
  return reached;
}

void CheckLevelEndReached(const CustomScenarioSteps::LevelCompletedStep& step, RuleReport& report) {
  const std::vector<const GameLevel*> levels = Find<GameLevel>(report);
  // Outside a level, or in one without a start (reported on the level itself), there is no
  // flow to follow.
  if (levels.empty() || !levels.front()->startTrigger) return;
  if (ReachableSteps(report, *levels.front()->startTrigger).count(&step) == 0)
    report.Flag("", step.win ? "no scenario that the level's start leads to plays this step: the "
                               "level can never be won"
                             : "no scenario that the level's start leads to plays this step: "
                               "the level never ends here");
}

// Whether `object` is active together with every ancestor below the hierarchy's root.
bool ActiveBelowRoot(const engine::SceneObject& object) {
  for (const engine::Transform* t = &object.GetTransform(); t->GetParent() != nullptr;
       t = t->GetParent())
    if (!t->GetSceneObject().IsActiveSelf()) return false;
  return true;
}

void CheckSquadAsleep(const Enemy::EnemyGroup& squad, RuleReport& report) {
  if (Find<GameLevel>(report).empty()) return;
  const bool awake = !squad.group.empty() &&
                     std::all_of(squad.group.begin(), squad.group.end(), [](const auto& member) {
                       return member && ActiveBelowRoot(member->GetSceneObject());
                     });
  if (awake)
    report.Flag("group",
                "every member of this squad is active from the level's start: they see and "
                "shoot the player before a step wakes them (author the squad's object inactive "
                "and activate it from a step)");
}

void CheckEnemiesFought(const GameLevel& /*level*/, RuleReport& report) {
  std::set<const engine::Component*> fought;
  for (const Enemy::EnemyGroup* group : Find<Enemy::EnemyGroup>(report))
    if (group->GetComponent<CustomScenarioSteps::EnemyGroupShootingStep>() != nullptr ||
        !group->groupDead.entries.empty())
      for (const auto& member : group->group)
        if (member) fought.insert(member.Get());
  for (const Enemy::GenericEnemy* enemy : Find<Enemy::GenericEnemy>(report))
    if (fought.count(enemy) == 0)
      report.Flag("", "the enemy at " + report.PlaceOf(enemy->GetSceneObject()) +
                          " is in no enemy group that a shooting step fights or whose death the "
                          "level waits for: the level goes on without it");
}

}  // namespace

void RegisterLevelRules(engine::TypeRegistry& registry) {
  // Validate only: the running game knows no content folder to look the picture up in.
  registry.Rule<Velmora::Leveling::Biome>(
      "sprite-file", RuleSeverity::Warning,
      "a picture named by content exists in the content folder",
      [](const Velmora::Leveling::Biome& biome, RuleReport& report) {
        if (report.MissingContentFile(biome.icon.path))
          report.Flag("icon", "no picture '" + biome.icon.path +
                                  "' in the content folder: the map shows a plain rectangle");
      },
      engine::RuleScope::ValidateOnly);
  registry.Rule<GameLevel>(
      "level-start", RuleSeverity::Error, "a level names the trigger that starts its scenario",
      [](const GameLevel& level, RuleReport& report) {
        if (!level.startTrigger)
          report.Flag("startTrigger", "no startTrigger is set: the level's scenario never starts");
      });
  // The flow of a level is followed through the level file's objects alone; at wake-up the
  // level is one part of the main scene, whose own scenarios and callbacks are not the level's.
  registry.Rule<CustomScenarioSteps::LevelCompletedStep>(
      "level-end-reached", RuleSeverity::Error,
      "a level-completed step is played by a scenario that the level's start leads to",
      CheckLevelEndReached, engine::RuleScope::ValidateOnly);
  registry.Rule<Enemy::EnemyGroup>(
      "group-members", RuleSeverity::Error, "an enemy group has at least one member",
      [](const Enemy::EnemyGroup& group, RuleReport& report) {
        if (group.group.empty())
          report.Flag("group",
                      "the group is empty: its groupDead never fires, so what waits for it "
                      "waits for good");
      });
  // Validate only: a squad wakes when its object is activated, so at its wake-up every member
  // is active, as authored or not.
  registry.Rule<Enemy::EnemyGroup>(
      "squad-asleep", RuleSeverity::Warning,
      "a squad in a level is authored inactive, so that a step wakes it", CheckSquadAsleep,
      engine::RuleScope::ValidateOnly);
  // Validate only: it reads the whole level file, as the level-end rule does.
  registry.Rule<GameLevel>("enemy-fought", RuleSeverity::Warning,
                           "every standard enemy a level places is in an enemy group that a "
                           "shooting step fights or whose death the level waits for",
                           CheckEnemiesFought, engine::RuleScope::ValidateOnly);
}

}  // namespace game
