/*
 * Flattens the built objects of one content file into lists for the rules to walk, and turns each
 * finding into a file name, a JSON path and a message. The constructor fills both lists; Error and
 * Warning then place their findings through FieldPath, which asks Written what the document holds.
 * The content is kept by reference, so it must outlive the check.
 */
#include "app/authoring_check.h"

#include <nlohmann/json.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"

namespace app {

AuthoringCheck::AuthoringCheck(const engine::BuiltContent& content) : content_(content) {
  // The stack pops from its back, so roots and children are pushed in reverse: for children A and
  // B, A comes out first and its whole subtree precedes B.
  std::vector<const engine::SceneObject*> pending(content.roots.rbegin(), content.roots.rend());
  while (!pending.empty()) {
    const engine::SceneObject* object = pending.back();
    pending.pop_back();
    objects_.push_back(object);
    for (const auto& c : object->Components())
      if (!content.PathOf(*c).empty()) own_.push_back(c.get());
    const auto& children = object->GetTransform().Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      pending.push_back(&(*it)->GetSceneObject());
  }
}

// A missing document or a pointer that cannot be parsed counts as not written, so FieldPath falls
// back to a shallower path.
bool AuthoringCheck::Written(const std::string& pointer) const {
  if (content_.document == nullptr) return false;
  try {
    return content_.document->contains(nlohmann::json::json_pointer(pointer));
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

std::string AuthoringCheck::FieldPath(const engine::Component& component, const std::string& field,
                                      int index) const {
  const std::string own = content_.PathOf(component);
  if (field.empty()) return own;
  const std::string fieldPath = own + "/fields/" + field;
  if (index >= 0) {
    const std::string entry = fieldPath + "/" + std::to_string(index);
    if (Written(entry)) return entry;
  }
  // A field left at its default is absent from the file, so the finding lands on the component.
  return Written(fieldPath) ? fieldPath : own;
}

void AuthoringCheck::Error(const engine::Component& component, const std::string& field,
                           std::string message, int index) {
  errors.push_back(
      {content_.file.string(), FieldPath(component, field, index), std::move(message)});
}

void AuthoringCheck::Warning(const engine::Component& component, const std::string& field,
                             std::string message, int index) {
  warnings.push_back(
      {content_.file.string(), FieldPath(component, field, index), std::move(message)});
}

std::string AuthoringCheck::TypeName(const engine::Object& object) {
  const engine::TypeInfo* info = engine::TypeRegistry::Global().FindFor(object);
  return info != nullptr ? info->fullName : std::string("?");
}

}  // namespace app
