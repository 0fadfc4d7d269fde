/*
 * Describes three injection components to the type registry, with their fields and the methods
 * reachable by name.
 */
#include "game/injection/register_injection_types.h"

#include "engine/reflect/type_registry.h"
#include "game/injection/auto_inject_target.h"
#include "game/injection/base_injector_setup.h"
#include "game/injection/injection_runner.h"
#include "game/injection/module_names.h"

namespace game {

void RegisterInjectionTypes(engine::TypeRegistry& registry) {
  // Comes first because it sets the module for the registrations below. The container does not
  // scan this module from the start, only when a runner lists it.
  registry.SetModule(kantrel::modules::kInjection);
  registry.Component<kantrel::InjectionRunner>("kantrel.InjectionRunner")
      .Base<engine::Behaviour>()
      .Field("assemblyNames", &kantrel::InjectionRunner::assemblyNames)
      .Method("Run", &kantrel::InjectionRunner::Run)
      .Method("AddAllOurs", &kantrel::InjectionRunner::AddAllOurs);
  registry.Component<kantrel::AutoInjectTarget>("kantrel.AutoInjectTarget")
      .Base<engine::Behaviour>()
      .Field("async", &kantrel::AutoInjectTarget::async);
  // InjectorSetup names this type as its base and adds only its own field.
  registry.Component<kantrel::BaseInjectorSetup>("kantrel.BaseInjectorSetup")
      .Base<engine::Behaviour>()
      .Field("allowMultiInjection", &kantrel::BaseInjectorSetup::allowMultiInjection)
      .Method("Setup", &kantrel::BaseInjectorSetup::Setup);
}

}  // namespace game
