// Animation events call methods by name on the components of their controller's own object:
// an event that no component there answers calls nothing.

#include "engine/animation/animation_rules.h"

#include <algorithm>
#include <string>

#include "engine/animation/animation_controller.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"

namespace engine {
namespace {

// Asks the registry about each component's actual object and stops at the first that has the
// method; an object without components answers nothing.
bool SomeComponentAnswers(const SceneObject& object, const std::string& method) {
  const TypeRegistry& registry = TypeRegistry::Global();
  for (const auto& c : object.Components())
    if (registry.HasMethod(*c, method)) return true;
  return false;
}

void CheckAnimationEvents(const AnimationController& animator, RuleReport& report) {
  // A component with no controller assigned has no events to check, so it passes the rule.
  if (!animator.controller) return;
  const SceneObject& object = animator.GetSceneObject();
  // Goes through the asset's clip list and not the states, so a clip that no state plays is
  // checked too.
  for (const AnimationClip& clip : animator.controller->clips)
    for (const AnimationEvent& event : clip.events)
      if (!SomeComponentAnswers(object, event.function))
        report.Flag("controller", "the event '" + event.function + "' of the clip '" + clip.name +
                                      "' calls a method that no component of the object '" +
                                      object.GetName() + "' has registered as callable");
}

// A curve's path names a descendant step by step, each the first child of that name.
const SceneObject* Descendant(const SceneObject& from, const std::string& path) {
  const SceneObject* at = &from;
  size_t begin = 0;
  while (at != nullptr && begin < path.size()) {
    // For "Rig/Head" the first pass ends at 3 and takes "Rig", then begin becomes 4. The second
    // finds no slash, so min turns npos into the length 8, takes "Head" and sets begin to 9, which
    // ends the loop.
    const size_t end = std::min(path.find('/', begin), path.size());
    const std::string name = path.substr(begin, end - begin);
    const SceneObject* next = nullptr;
    for (const Transform* child : at->GetTransform().Children())
      if (child->GetSceneObject().GetName() == name) {
        // The search commits to the first child of that name; a later sibling of the same name is
        // not tried, even if the rest of the path exists under it.
        next = &child->GetSceneObject();
        break;
      }
    // With no match this is null, which ends the loop and becomes the result.
    at = next;
    begin = end + 1;
  }
  return at;
}

void CheckCurvePaths(const AnimationController& animator, RuleReport& report) {
  if (!animator.controller) return;
  const SceneObject& object = animator.GetSceneObject();
  // An empty path means the controller's own object and needs no lookup.
  for (const AnimationClip& clip : animator.controller->clips)
    for (const TransformCurve& curve : clip.curves)
      if (!curve.path.empty() && Descendant(object, curve.path) == nullptr)
        report.Flag("controller", "a curve of the clip '" + clip.name + "' animates '" +
                                      curve.path + "', which is no descendant of the object '" +
                                      object.GetName() + "': the curve moves nothing");
}

}  // namespace

void RegisterAnimationRules(TypeRegistry& registry) {
  registry.Rule<AnimationController>("animation-events", RuleSeverity::Error,
                                     "every animation event names a method that a component of "
                                     "its controller's object has registered as callable",
                                     CheckAnimationEvents);
  registry.Rule<AnimationController>("curve-paths", RuleSeverity::Error,
                                     "every transform curve's path names a descendant of its "
                                     "controller's object",
                                     CheckCurvePaths);
}

}  // namespace engine
