#include "game/player/register_arm_ik_types.h"

#include "engine/reflect/type_registry.h"
#include "game/injection/module_names.h"
#include "game/player/fast_ik_fabric.h"

namespace game {

void RegisterArmIkTypes(engine::TypeRegistry& registry) {
  registry.SetModule(kantrel::modules::kGame);
  // The chain itself (bones, lengths, start pose) is built by Init at the first frame, so a
  // copy of a rig builds its own chain instead of inheriting the original's.
  registry.Component<FastIKFabric>("FastIKFabric")
      .Base<engine::Behaviour>()
      .Field("ChainLength", &FastIKFabric::ChainLength)
      .Field("referenceForward", &FastIKFabric::referenceForward)
      .Field("target", &FastIKFabric::target)
      .Field("tweener", &FastIKFabric::tweener)
      .Field("Pole", &FastIKFabric::Pole)
      .Field("Iterations", &FastIKFabric::Iterations)
      .Field("Delta", &FastIKFabric::Delta)
      .Field("SnapBackStrength", &FastIKFabric::SnapBackStrength)
      .Field("aimSpeed", &FastIKFabric::aimSpeed)
      .Method("Init", &FastIKFabric::Init)
      .Method("Shot", &FastIKFabric::Shot);
}

}  // namespace game
