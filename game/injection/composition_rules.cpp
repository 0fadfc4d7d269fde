// The composition root's rule: a scene with the game's composition root holds each single
// component that the composition takes, and names its level catalogue.

#include "game/injection/composition_rules.h"

#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/reflect/type_registry.h"
#include "game/injection/injector_setup.h"

namespace game {
namespace {

// Each single component the composition takes, with what the scene holds of it.
template <class OnFound>
void ForEachSingle(engine::RuleReport& report, OnFound onFound) {
  if (!report.InScene()) return;  // a template is no scene to compose
  for (const InjectorSetup::SingleComponent& single : InjectorSetup::SingleComponents()) {
    std::vector<const engine::Component*> found;
    for (const engine::SceneObject* object : report.Objects()) {
      if (kantrel::BaseInjectorSetup::HiddenFromQueries(*object)) continue;
      for (const auto& c : object->Components())
        if (single.matches(*c)) found.push_back(c.get());
    }
    onFound(single, found);
  }
}

void CheckSingles(const InjectorSetup& root, engine::RuleReport& report) {
  if (!report.InScene()) return;
  if (!root.levels)
    report.Flag("levels", "no level catalogue is set: the composition stops at its step 4");
  ForEachSingle(report, [&](const InjectorSetup::SingleComponent& single,
                            const std::vector<const engine::Component*>& found) {
    if (found.empty())
      report.Flag("", "the scene holds no " + single.typeName +
                          ", which the composition takes at its step " +
                          std::to_string(single.step) + ": nothing is injected");
  });
}

void CheckSinglesOnce(const InjectorSetup&, engine::RuleReport& report) {
  ForEachSingle(report, [&](const InjectorSetup::SingleComponent& single,
                            const std::vector<const engine::Component*>& found) {
    if (found.size() > 1)
      report.Flag("", "the scene holds " + std::to_string(found.size()) + " of " + single.typeName +
                          " (the second at " + report.PlaceOf(found[1]->GetSceneObject()) +
                          "); the composition takes only the first");
  });
}

}  // namespace

void RegisterCompositionRules(engine::TypeRegistry& registry) {
  // Validate only: both read the whole scene file; at run time the composition reports the
  // step it stops at itself.
  registry.Rule<InjectorSetup>("single-components", engine::RuleSeverity::Error,
                               "a scene with the composition root holds each single component it "
                               "takes, and the root names the level catalogue",
                               CheckSingles, engine::RuleScope::ValidateOnly);
  registry.Rule<InjectorSetup>("single-components-once", engine::RuleSeverity::Warning,
                               "a scene with the composition root holds no more than one of each "
                               "single component it takes",
                               CheckSinglesOnce, engine::RuleScope::ValidateOnly);
}

}  // namespace game
