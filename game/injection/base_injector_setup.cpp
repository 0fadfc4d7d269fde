/*
 * Guards a composition root against repeated builds and decides which objects its scene queries
 * may return.
 */
#include "game/injection/base_injector_setup.h"

namespace kantrel {

void BaseInjectorSetup::Setup() {
  if (injected && !allowMultiInjection) return;
  BuildSetup();
  // Reached only if BuildSetup returns, so after a throw the next pass tries again.
  injected = true;
}

bool BaseInjectorSetup::HiddenFromQueries(const engine::SceneObject& object) {
  // Equality, not bits: 9 (not editable plus hidden in the hierarchy) passes.
  const int flags = object.GetHideFlags();
  return flags == engine::kNotEditable || flags == engine::kHideAndDontSave;
}

bool BaseInjectorSetup::Keeps(const engine::SceneObject& object) {
  if (HiddenFromQueries(object)) return false;
  const engine::Scene* scene = object.GetScene();
  // An object that belongs to no scene is rejected before the loaded test.
  return scene != nullptr && scene->IsLoaded();
}

const engine::Scene* BaseInjectorSetup::LoadedScene() {
  engine::Engine* engine = engine::Engine::TryCurrent();
  // Without a running engine the queries yield empty lists.
  if (engine == nullptr) return nullptr;
  const engine::Scene& scene = engine->GetActiveScene();
  return scene.IsLoaded() ? &scene : nullptr;
}

}  // namespace kantrel
