/*
 * Assembles the rule list and runs it over one built file. A fresh AuthoringCheck collects the
 * findings of all rules, which are then appended to the caller's lists, keeping what those already
 * hold.
 */
#include "app/authoring_rules.h"

namespace app {

const std::vector<AuthoringRule>& AuthoringRules() {
  // Built on the first call and shared afterwards; the order of these calls is the order in which
  // rules run and report.
  static const std::vector<AuthoringRule> rules = [] {
    std::vector<AuthoringRule> all;
    AddCompositionRules(all);
    AddScenarioRules(all);
    AddPlayerRules(all);
    AddWeaponRules(all);
    AddEnemyRules(all);
    AddUiRules(all);
    AddPathingRules(all);
    AddAnimationRules(all);
    return all;
  }();
  return rules;
}

void CheckAuthoring(const engine::BuiltContent& content, std::vector<engine::ContentError>& errors,
                    std::vector<engine::ContentError>& warnings) {
  AuthoringCheck check(content);
  for (const AuthoringRule& rule : AuthoringRules()) rule.check(check);
  errors.insert(errors.end(), check.errors.begin(), check.errors.end());
  warnings.insert(warnings.end(), check.warnings.begin(), check.warnings.end());
}

}  // namespace app
