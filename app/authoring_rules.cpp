/*
 * Appends one file's findings to the caller's lists, behind whatever they already hold, so
 * repeated calls can gather the results of several files.
 */
#include "app/authoring_rules.h"

#include "app/authoring_check.h"

namespace app {

void CheckAuthoring(const engine::BuiltContent& content, std::vector<engine::ContentError>& errors,
                    std::vector<engine::ContentError>& warnings) {
  ContentRuleReport report(content);
  report.CheckAll();
  errors.insert(errors.end(), report.errors.begin(), report.errors.end());
  warnings.insert(warnings.end(), report.warnings.begin(), report.warnings.end());
}

}  // namespace app
