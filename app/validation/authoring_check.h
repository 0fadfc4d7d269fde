#pragma once
// The authoring rules of the registered types (engine/reflect/authoring_rule.h) run over one
// content file's built (not started) objects: each finding names the file and the JSON path of
// the component or field, as the loader's errors do.

#include <string>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/core/component.h"
#include "engine/reflect/authoring_rule.h"
#include "engine/reflect/content_error.h"

namespace app {

class ContentRuleReport final : public engine::RuleReport {
 public:
  /// `contentRoot`: the folder the file belongs to, for the rules that check file paths (empty
  /// when unknown: those checks are skipped).
  ContentRuleReport(const engine::BuiltContent& content, std::filesystem::path contentRoot);

  /// Runs the rules of every component that the file describes itself, in file order.
  /// Components that a placed template brings along are checked in the template's own file.
  void CheckAll();

  void Flag(const std::string& field, std::string message, int index = -1) override;
  const std::vector<const engine::SceneObject*>& Objects() override { return objects_; }
  std::string PlaceOf(const engine::SceneObject& object) const override;
  bool InScene() const override { return content_.scene; }
  std::filesystem::path ContentRoot() const override { return root_; }

  /// The JSON path of `field` of `component` (entry `index` of a list field when not negative):
  /// the deepest of ".../fields/<field>/<index>", ".../fields/<field>" and the component's own
  /// path that the file writes.
  std::string FieldPath(const engine::Component& component, const std::string& field,
                        int index = -1) const;

  std::vector<engine::ContentError> errors;
  std::vector<engine::ContentError> warnings;

 private:
  bool Written(const std::string& pointer) const;

  const engine::BuiltContent& content_;
  std::filesystem::path root_;
  std::vector<const engine::SceneObject*> objects_;
  std::vector<const engine::Component*> own_;
  const engine::Component* component_ = nullptr;
  const engine::AuthoringRule* rule_ = nullptr;
};

}  // namespace app
