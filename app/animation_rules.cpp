// Animation events call methods by name on the components of their controller's own object:
// an event that no component there answers calls nothing.

#include <string>
#include <vector>

#include "app/authoring_rules.h"
#include "engine/animation/animation_controller.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_registry.h"

namespace app {
namespace {

// Asks the global registry about the components on this one object only; parents and children are
// not searched. An object without components answers nothing, so each event of its clips becomes
// an error.
bool SomeComponentAnswers(const engine::SceneObject& object, const std::string& method) {
  const engine::TypeRegistry& registry = engine::TypeRegistry::Global();
  for (const auto& c : object.Components())
    if (registry.HasMethod(*c, method)) return true;
  return false;
}

// Goes through every clip and every event of the controllers that the file describes itself, so a
// method name used by three events and answered by none gives three errors. The JSON path goes no
// deeper than the controller field, hence the clip and event names in the message.
void CheckAnimationEvents(AuthoringCheck& check) {
  for (const auto* animator : check.Components<engine::AnimationController>()) {
    // Without a controller there are no clips to check, and no finding is made.
    if (!animator->controller) continue;
    const engine::SceneObject& object = animator->GetSceneObject();
    for (const engine::AnimationClip& clip : animator->controller->clips)
      for (const engine::AnimationEvent& event : clip.events)
        if (!SomeComponentAnswers(object, event.function))
          check.Error(*animator, "controller",
                      "the event '" + event.function + "' of the clip '" + clip.name +
                          "' calls a method that no component of the object '" + object.GetName() +
                          "' has registered as callable");
  }
}

}  // namespace

void AddAnimationRules(std::vector<AuthoringRule>& rules) {
  rules.push_back({"animation-events",
                   "every animation event names a method that a component of its controller's "
                   "object has registered as callable",
                   CheckAnimationEvents});
}

}  // namespace app
