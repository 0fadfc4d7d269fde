#pragma once
// The game's authoring rules that `sightline validate` checks after the loader: each rule is a
// function over the built (not started) objects of one file. Errors are what breaks play (a
// step that never ends, a throw at a prop's break, a composition that stops); warnings are what
// works but is most likely a mistake.

#include <functional>
#include <string>
#include <vector>

#include "app/authoring_check.h"

namespace app {

struct AuthoringRule {
  /// A short name, for the list in the documentation ("move-speed").
  std::string name;
  /// What the rule demands, in one sentence.
  std::string summary;
  std::function<void(AuthoringCheck&)> check;
};

/// Every rule, in a fixed order (areas in the order of the game's layout).
const std::vector<AuthoringRule>& AuthoringRules();

/// Runs every rule over one built file, appending its findings.
void CheckAuthoring(const engine::BuiltContent& content, std::vector<engine::ContentError>& errors,
                    std::vector<engine::ContentError>& warnings);

// The rule sets of the areas, each adding its rules to `rules`.
void AddCompositionRules(std::vector<AuthoringRule>& rules);
void AddScenarioRules(std::vector<AuthoringRule>& rules);
void AddPlayerRules(std::vector<AuthoringRule>& rules);
void AddWeaponRules(std::vector<AuthoringRule>& rules);
void AddEnemyRules(std::vector<AuthoringRule>& rules);
void AddUiRules(std::vector<AuthoringRule>& rules);
void AddPathingRules(std::vector<AuthoringRule>& rules);
void AddAnimationRules(std::vector<AuthoringRule>& rules);

}  // namespace app
