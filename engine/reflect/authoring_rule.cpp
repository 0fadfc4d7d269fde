/*
 * Runs the authoring rules registered with a component's type and its base types, and reports what
 * they find. Both ways in lay out the chain of types base first and hand the component and a
 * report to each rule's check. RunAuthoringRules writes to the caller's report, while
 * CheckAtWakeUp builds one that logs. The logging report takes its severity from the current rule,
 * so that rule must be set before its check runs.
 */
#include "engine/reflect/authoring_rule.h"

#include "engine/core/component.h"
#include "engine/core/hierarchy_path.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"

namespace engine {
namespace {

// Rules of the chain from the base down, so that a finding about a base field comes first.
void CollectChain(const TypeInfo* type, std::vector<const TypeInfo*>& chain) {
  // Inserting at the front reverses the walk: for C derived from B derived from A, the chain
  // becomes A, B, C.
  for (; type != nullptr; type = type->Base()) chain.insert(chain.begin(), type);
}

// Depth first, with the object added before its children, which gives the parents-first order that
// RuleReport::Objects promises.
void CollectHierarchy(const SceneObject& root, std::vector<const SceneObject*>& out) {
  out.push_back(&root);
  for (const Transform* child : root.GetTransform().Children())
    CollectHierarchy(child->GetSceneObject(), out);
}

// A wake-up's report: findings go to the log, naming the object by its hierarchy path.
class WakeUpReport final : public RuleReport {
 public:
  WakeUpReport(const Component& component, std::string typeName)
      : component_(component), typeName_(std::move(typeName)) {}

  // Keeps a pointer, so the rule must outlive its check. Flag dereferences it without a test.
  void SetRule(const AuthoringRule& rule) { rule_ = &rule; }

  // The entry of a list field is in the message itself ("hitMap entry 2 ...").
  void Flag(const std::string& field, std::string message, int /*index*/) override {
    // For an object at path P, type T and field mass, the line reads 'P' T.mass: message. With an
    // empty field it reads 'P' T: message.
    std::string where = "'" + HierarchyPath(component_.GetSceneObject()) + "' " + typeName_;
    if (!field.empty()) where += "." + field;
    Log::Write(rule_->severity == RuleSeverity::Error ? LogLevel::Error : LogLevel::Warning,
               where + ": " + message, &component_);
  }

  const std::vector<const SceneObject*>& Objects() override {
    // The hierarchy is walked on the first request only, so rules that never ask cost nothing, and
    // later rules for the same component share the list.
    if (!collected_) {
      collected_ = true;
      if (const Scene* scene = component_.GetSceneObject().GetScene()) {
        for (const SceneObject* root : scene->GetRootObjects()) CollectHierarchy(*root, objects_);
      } else {
        // Outside a scene there are no root objects to start from, so the component's topmost
        // ancestor serves as the root.
        const Transform* top = &component_.GetTransform();
        while (top->GetParent() != nullptr) top = top->GetParent();
        CollectHierarchy(top->GetSceneObject(), objects_);
      }
    }
    return objects_;
  }

  std::string PlaceOf(const SceneObject& object) const override {
    return "'" + HierarchyPath(object) + "'";
  }

  bool InScene() const override { return component_.GetSceneObject().GetScene() != nullptr; }

 private:
  const Component& component_;
  const std::string typeName_;
  const AuthoringRule* rule_ = nullptr;
  bool collected_ = false;
  std::vector<const SceneObject*> objects_;
};

}  // namespace

bool RuleReport::MissingContentFile(const std::string& relative) const {
  const std::filesystem::path root = ContentRoot();
  if (root.empty() || relative.empty()) return false;
  std::error_code ec;
  // With the error code this overload does not throw: a path that cannot be examined counts as
  // missing, and so does a folder.
  return !std::filesystem::is_regular_file(root / relative, ec);
}

void RunAuthoringRules(const Component& component, RuleReport& report,
                       const std::function<void(const AuthoringRule&)>& onRule) {
  // For an unregistered type nothing runs, and onRule is not called either.
  if (const TypeInfo* type = TypeRegistry::Global().FindFor(component))
    RunAuthoringRules(*type, component, report, onRule);
}

void RunAuthoringRules(const TypeInfo& type, const Component& component, RuleReport& report,
                       const std::function<void(const AuthoringRule&)>& onRule) {
  std::vector<const TypeInfo*> chain;
  CollectChain(&type, chain);
  for (const TypeInfo* t : chain)
    for (const AuthoringRule& rule : t->rules) {
      // Called without a test, so onRule must hold a function; an empty one would throw.
      onRule(rule);
      rule.check(component, report);
    }
}

void CheckAtWakeUp(const Component& component) {
  const TypeInfo* type = TypeRegistry::Global().FindFor(component);
  if (type == nullptr) return;
  bool any = false;
  // Looks for a first rule anywhere in the chain, so that components without rules skip building
  // the chain and the report.
  for (const TypeInfo* t = type; t != nullptr && !any; t = t->Base()) any = !t->rules.empty();
  if (!any) return;
  std::vector<const TypeInfo*> chain;
  CollectChain(type, chain);
  WakeUpReport report(component, type->fullName);
  for (const TypeInfo* t : chain)
    for (const AuthoringRule& rule : t->rules) {
      // The search above also counts ValidateOnly rules, so it is possible that nothing is left to
      // run here.
      if (rule.scope == RuleScope::ValidateOnly) continue;
      report.SetRule(rule);
      rule.check(component, report);
    }
}

// The pointers lead into the registry's own rule lists, so they are good only while those lists
// stay unchanged.
std::vector<const AuthoringRule*> AllAuthoringRules() {
  std::vector<const AuthoringRule*> rules;
  for (const auto& type : TypeRegistry::Global().Types())
    for (const AuthoringRule& rule : type->rules) rules.push_back(&rule);
  return rules;
}

}  // namespace engine
