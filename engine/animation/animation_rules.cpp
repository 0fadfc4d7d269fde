// Animation events call methods by name on the components of their controller's own object:
// an event that no component there answers calls nothing.

#include "engine/animation/animation_rules.h"

#include <string>

#include "engine/animation/animation_controller.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_registry.h"

namespace engine {
namespace {

bool SomeComponentAnswers(const SceneObject& object, const std::string& method) {
  const TypeRegistry& registry = TypeRegistry::Global();
  for (const auto& c : object.Components())
    if (registry.HasMethod(*c, method)) return true;
  return false;
}

void CheckAnimationEvents(const AnimationController& animator, RuleReport& report) {
  if (!animator.controller) return;
  const SceneObject& object = animator.GetSceneObject();
  for (const AnimationClip& clip : animator.controller->clips)
    for (const AnimationEvent& event : clip.events)
      if (!SomeComponentAnswers(object, event.function))
        report.Flag("controller", "the event '" + event.function + "' of the clip '" + clip.name +
                                      "' calls a method that no component of the object '" +
                                      object.GetName() + "' has registered as callable");
}

}  // namespace

void RegisterAnimationRules(TypeRegistry& registry) {
  registry.Rule<AnimationController>("animation-events", RuleSeverity::Error,
                                     "every animation event names a method that a component of "
                                     "its controller's object has registered as callable",
                                     CheckAnimationEvents);
}

}  // namespace engine
