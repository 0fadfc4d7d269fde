/*
 * Runs a temporary report over the built content and appends its findings to the caller's lists,
 * leaving what they already hold in place.
 */
#include "app/validation/authoring_rules.h"

#include "app/validation/authoring_check.h"

namespace app {

void CheckAuthoring(const engine::BuiltContent& content, const std::filesystem::path& contentRoot,
                    std::vector<engine::ContentError>& errors,
                    std::vector<engine::ContentError>& warnings) {
  ContentRuleReport report(content, contentRoot);
  report.CheckAll();
  errors.insert(errors.end(), report.errors.begin(), report.errors.end());
  warnings.insert(warnings.end(), report.warnings.begin(), report.warnings.end());
}

}  // namespace app
