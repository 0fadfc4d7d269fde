/*
 * Runs the registered rules over one built file and turns what they flag into errors and warnings
 * with a JSON path. The constructor walks the object tree once, and CheckAll then goes through the
 * collected components, keeping the current component and rule in members that Flag reads to place
 * and sort each finding. The report holds a reference and raw pointers into the built content,
 * which must outlive it.
 */
#include "app/validation/authoring_check.h"

#include <nlohmann/json.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace app {

ContentRuleReport::ContentRuleReport(const engine::BuiltContent& content,
                                     std::filesystem::path contentRoot)
    : content_(content), root_(std::move(contentRoot)) {
  // The stack is filled in reverse so that popping gives file order, parents first: roots A and B,
  // with C under A, are visited as A, C, B.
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

void ContentRuleReport::CheckAll() {
  for (const engine::Component* component : own_) {
    component_ = component;
    engine::RunAuthoringRules(*component, *this,
                              [&](const engine::AuthoringRule& rule) { rule_ = &rule; });
  }
  // Cleared so that a Flag call outside a run is dropped.
  component_ = nullptr;
  rule_ = nullptr;
}

bool ContentRuleReport::Written(const std::string& pointer) const {
  if (content_.document == nullptr) return false;
  // Building a JSON pointer from malformed text throws; such a path counts as not written.
  try {
    return content_.document->contains(nlohmann::json::json_pointer(pointer));
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

std::string ContentRuleReport::FieldPath(const engine::Component& component,
                                         const std::string& field, int index) const {
  const std::string own = content_.PathOf(component);
  if (field.empty()) return own;
  const std::string fieldPath = own + "/fields/" + field;
  // An entry the file does not write falls back to its field, then to the component.
  if (index >= 0) {
    const std::string entry = fieldPath + "/" + std::to_string(index);
    if (Written(entry)) return entry;
  }
  return Written(fieldPath) ? fieldPath : own;
}

void ContentRuleReport::Flag(const std::string& field, std::string message, int index) {
  if (component_ == nullptr || rule_ == nullptr) return;
  engine::ContentError finding{content_.file.string(), FieldPath(*component_, field, index),
                               std::move(message)};
  (rule_->severity == engine::RuleSeverity::Error ? errors : warnings)
      .push_back(std::move(finding));
}

std::string ContentRuleReport::PlaceOf(const engine::SceneObject& object) const {
  const std::string place = content_.PlaceOf(object);
  return place.empty() ? "?" : place;
}

}  // namespace app
