/*
 * Starts the injection pass for the scene that holds this object, as part of its own wake-up.
 */
#include "game/injection/injection_runner.h"

#include "engine/core/errors.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_registry.h"
#include "game/injection/injector.h"

namespace kantrel {

void InjectionRunner::Awake() {
  Run();
}

void InjectionRunner::Run() {
  // Names go in before InjectAll, whose type cache is built once and ignores modules added later.
  Injector::AddAssemblies(assemblyNames);
  engine::Scene* scene = GetSceneObject().GetScene();
  if (scene == nullptr) throw engine::EngineError("The injection runner is not in a scene");
  Injector::InjectAll(*scene);
}

void InjectionRunner::AddAllOurs() {
  // Repeated calls append duplicates, which do not make the cache scan a module twice.
  for (const std::string& module : engine::TypeRegistry::Global().Modules())
    if (module.find("Velmora") != std::string::npos) assemblyNames.push_back(module);
}

}  // namespace kantrel
