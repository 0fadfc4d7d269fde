/*
 * Passes its own object to the injector, immediately or queued.
 */
#include "game/injection/auto_inject_target.h"

#include "game/injection/injector.h"

namespace kantrel {

void AutoInjectTarget::Awake() {
  Injector::InjectToSceneObject(GetSceneObject(), async);
}

}  // namespace kantrel
