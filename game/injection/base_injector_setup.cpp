#include "game/injection/base_injector_setup.h"

namespace kantrel {

void BaseInjectorSetup::Setup() {
  if (injected && !allowMultiInjection) return;
  BuildSetup();
  injected = true;
}

bool BaseInjectorSetup::Keeps(const engine::SceneObject& object) {
  // Equality, not bits: 9 (not editable plus hidden in the hierarchy) passes.
  const int flags = object.GetHideFlags();
  if (flags == engine::kNotEditable || flags == engine::kHideAndDontSave) return false;
  const engine::Scene* scene = object.GetScene();
  return scene != nullptr && scene->IsLoaded();
}

}  // namespace kantrel
