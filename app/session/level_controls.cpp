/*
 * Reports which scenario steps are playing, whether a level can be ended by hand, and ends it on
 * request. LevelInPlay is the gate: EndButtonsNow turns its answer into a button state with a
 * reason, and EndLevel asks it again before acting. The state is searched for in the scene on
 * every call, so a reload leaves nothing stale here.
 */
#include "app/session/level_controls.h"

#include <memory>

#include "engine/core/hierarchy_path.h"
#include "engine/reflect/type_registry.h"
#include "game/injection/injector_setup.h"
#include "game/level_flow/game_level.h"
#include "game/scenario/level_completed_step.h"
#include "game/scenario/scenario_step.h"
#include "game/scenario/step_by_step_scenario.h"
#include "game/ui/level_end_screen.h"

namespace app {
namespace {

// Below a level: the level's own scenarios and steps, not the main scene's.
bool InLevel(const engine::Component& component) {
  return component.GetSceneObject().GetComponentInParent<GameLevel>() != nullptr;
}

std::shared_ptr<LevelCompletionHandler> CompletionHandler(const engine::Scene& scene) {
  // The first setup that has a handler decides; setups without one are passed over.
  for (const InjectorSetup* setup : scene.FindComponents<InjectorSetup>())
    if (setup->GetLevelCompletionHandler() != nullptr) return setup->GetLevelCompletionHandler();
  return nullptr;
}

}  // namespace

std::vector<std::string> LevelControls::PlayingSteps(const engine::Scene& scene) {
  std::vector<std::string> lines;
  const engine::TypeRegistry& registry = engine::TypeRegistry::Global();
  for (const ScenarioEngine::ScenarioStep* step :
       scene.FindComponents<ScenarioEngine::ScenarioStep>()) {
    if (!step->IsPlaying()) continue;
    const engine::TypeInfo* type = registry.FindFor(*step);
    // A step whose type is not registered is still listed, with "(?)" for its type.
    lines.push_back(engine::HierarchyPath(step->GetSceneObject()) + " (" +
                    (type != nullptr ? type->fullName : std::string("?")) + ")");
  }
  return lines;
}

bool LevelControls::LevelInPlay(const engine::Scene& scene) {
  // An active end screen outweighs a scenario that is still playing, so a level cannot be ended
  // twice once its screen is up.
  for (const Ui::LevelEndScreen* screen : scene.FindComponents<Ui::LevelEndScreen>())
    if (screen->GetSceneObject().IsActiveInHierarchy()) return false;
  if (CompletionHandler(scene) == nullptr) return false;
  for (const StepByStepScenario* scenario : scene.FindComponents<StepByStepScenario>())
    if (scenario->IsPlaying() && InLevel(*scenario)) return true;
  return false;
}

LevelControls::EndButtons LevelControls::EndButtonsNow(const engine::Scene& scene, bool logged) {
  // Tested first, so logging keeps the buttons off even with a level in play.
  if (logged)
    return {false,
            "Win level and Lose level are off while the run is recorded or transcribed: a "
            "replay could not end the level by hand again."};
  if (LevelInPlay(scene)) return {true, ""};
  // LevelInPlay gives no reason for its false, so the screens are searched again to tell an ended
  // level from none in play.
  for (const Ui::LevelEndScreen* screen : scene.FindComponents<Ui::LevelEndScreen>())
    if (screen->GetSceneObject().IsActiveInHierarchy())
      return {false, "Win level and Lose level wait for the next level: this one has ended."};
  return {false, "Win level and Lose level wait for a level in play."};
}

bool LevelControls::EndLevel(const engine::Scene& scene, bool win) {
  if (!LevelInPlay(scene)) return false;
  if (win) {
    for (CustomScenarioSteps::LevelCompletedStep* step :
         scene.FindComponents<CustomScenarioSteps::LevelCompletedStep>())
      if (step->win && InLevel(*step) && step->LevelCompletionSignal() != nullptr) {
        step->Fire();
        return true;
      }
  }
  // A level without a win step of its own wins with the full reward; a loss is what the
  // player's death reports.
  const std::shared_ptr<LevelCompletionHandler> handler = CompletionHandler(scene);
  if (win)
    handler->ReportLevelFinished(true, 100, 100, 1.0f);
  else
    handler->ReportLevelFinished(false, 0, 0, 0.0f);
  return true;
}

}  // namespace app
