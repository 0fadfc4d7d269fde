/*
 * Selects the game's main script module, then registers the composition root under it, with the
 * level catalogue as its one authored field.
 */
#include "game/injection/register_composition_types.h"

#include "engine/reflect/type_registry.h"
#include "game/injection/injector_setup.h"
#include "game/injection/module_names.h"

namespace game {

void RegisterCompositionTypes(engine::TypeRegistry& registry) {
  registry.SetModule(kantrel::modules::kGame);
  registry.Component<InjectorSetup>("InjectorSetup")
      .Base<kantrel::BaseInjectorSetup>()
      .Field("levels", &InjectorSetup::levels);
}

}  // namespace game
