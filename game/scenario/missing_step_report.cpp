/*
 * Logs a bad list entry once, with one flag per position; flags are keyed by index alone, so lists
 * sharing a reporter would silence each other.
 */
#include "game/scenario/missing_step_report.h"

#include <string>
#include <typeindex>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_registry.h"

namespace ScenarioEngine {

void MissingStepReport::Report(std::size_t index, const engine::Component& owner,
                               const char* listName) {
  // Grows on demand: a first report at index 3 makes four flags, leaving 0 to 2 false and still
  // reportable.
  if (index >= reported_.size()) reported_.resize(index + 1, false);
  if (reported_[index]) return;
  reported_[index] = true;
  const std::string type = engine::TypeRegistry::Global().NameOf(std::type_index(typeid(owner)));
  engine::Log::Error("Step list " + type + "." + listName + " of " +
                         owner.GetSceneObject().GetName() + ": entry " + std::to_string(index) +
                         " is null or destroyed and is skipped",
                     &owner);
}

}  // namespace ScenarioEngine
