/*
 * Logs a step's problem under its hierarchy path and registered type, remembering the text so that
 * a repeat returns early.
 */
#include "game/scenario/authoring_report.h"

#include <algorithm>
#include <typeindex>

#include "engine/core/hierarchy_path.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_registry.h"

namespace ScenarioEngine {

void AuthoringReport::Once(const engine::Component& step, const std::string& problem) {
  // Matching is by exact text: wording that varies between calls is logged anew.
  if (std::find(reported_.begin(), reported_.end(), problem) != reported_.end()) return;
  reported_.push_back(problem);
  const std::string type = engine::TypeRegistry::Global().NameOf(std::type_index(typeid(step)));
  engine::Log::Error(
      "Step '" + engine::HierarchyPath(step.GetSceneObject()) + "' (" + type + ") " + problem,
      &step);
}

}  // namespace ScenarioEngine
