// The composition root's rules: a scene with the game's composition root holds each single
// component that the composition takes, and names its level catalogue.

#include <map>
#include <string>
#include <vector>

#include "app/authoring_rules.h"
#include "engine/core/scene_object.h"
#include "game/injection/injector_setup.h"

namespace app {
namespace {

// Each InjectorSetup in the scene is checked on its own, so two of them repeat the findings about
// missing or surplus components. A scene without one yields nothing, as the outer loop has nothing
// to run on.
void CheckSingles(AuthoringCheck& check) {
  if (!check.Content().scene) return;  // a template is no scene to compose
  for (const InjectorSetup* root : check.Components<InjectorSetup>()) {
    if (!root->levels)
      check.Error(*root, "levels",
                  "no level catalogue is set: the composition stops at its step 4");
    for (const InjectorSetup::SingleComponent& single : InjectorSetup::SingleComponents()) {
      // Matches are gathered in the order of check.Objects(), then of each object's components. An
      // object that carries two matches counts as two.
      std::vector<const engine::Component*> found;
      for (const engine::SceneObject* object : check.Objects()) {
        // Components on an object hidden from queries do not count: if the only match sits on one,
        // the scene is reported as holding none.
        if (kantrel::BaseInjectorSetup::HiddenFromQueries(*object)) continue;
        for (const auto& c : object->Components())
          if (single.matches(*c)) found.push_back(c.get());
      }
      // No match is an error, exactly one is silent, and 3 give one warning that says "holds 3
      // of".
      if (found.empty()) {
        check.Error(*root, "",
                    "the scene holds no " + single.typeName +
                        ", which the composition takes at "
                        "its step " +
                        std::to_string(single.step) + ": nothing is injected");
      } else if (found.size() > 1) {
        // found[1] exists here because the size is at least 2.
        const std::string second = check.Content().PlaceOf(found[1]->GetSceneObject());
        check.Warning(*root, "",
                      "the scene holds " + std::to_string(found.size()) + " of " + single.typeName +
                          " (the second at " + (second.empty() ? "?" : second) +
                          "); the composition takes only the first");
      }
    }
  }
}

}  // namespace

void AddCompositionRules(std::vector<AuthoringRule>& rules) {
  rules.push_back({"single-components",
                   "a scene with the composition root holds exactly one of each single "
                   "component it takes, and the root names the level catalogue",
                   CheckSingles});
}

}  // namespace app
