#pragma once
// RagdollBase: an actor whose hierarchy of bones switches between animated and physical.

#include "engine/core/component.h"

namespace Misc {

class RagdollBase : public engine::Behaviour {
 public:
  /// Switches every rigid body of the object and its active descendants: physical (`ragdoll`
  /// true: dynamic, gravity on, shoot targets on the bones disabled, bones on the "EnemyMesh"
  /// layer) or animated (kinematic, no gravity, shoot targets enabled, bones on "Default", limbs
  /// (jointed bones without a shoot target) on "IgnoreRaycast").
  /// Then OnRagdollSwitch.
  void Ragdoll(bool ragdoll);

 protected:
  /// Called at the end of every Ragdoll.
  virtual void OnRagdollSwitch(bool ragdoll) = 0;
};

}  // namespace Misc
