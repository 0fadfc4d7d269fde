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
      .AtLeast(1)
      .Field("referenceForward", &FastIKFabric::referenceForward)
      .Field("target", &FastIKFabric::target)
      .Field("tweener", &FastIKFabric::tweener)
      .Field("Pole", &FastIKFabric::Pole)
      .Field("Iterations", &FastIKFabric::Iterations)
      .NonNegative()
      .Field("Delta", &FastIKFabric::Delta)
      .NonNegative()
      .Field("SnapBackStrength", &FastIKFabric::SnapBackStrength)
      .Percent()
      .Field("aimSpeed", &FastIKFabric::aimSpeed)
      .NonNegative()
      .Method("Init", &FastIKFabric::Init)
      .Method("Shot", &FastIKFabric::Shot);
}

}  // namespace game
