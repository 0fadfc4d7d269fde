#pragma once
// RagdollBase: an actor whose hierarchy of bones switches between animated and physical.

#include "engine/core/component.h"

namespace engine {
class CharacterJoint;
class Rigidbody;
}  // namespace engine

namespace Misc {

class RagdollBase : public engine::Behaviour {
 public:
  /// Switches every rigid body of the object and its active descendants: physical (`ragdoll`
  /// true: dynamic, gravity on, shoot targets on the bones disabled, bones on the "EnemyMesh"
  /// layer) or animated (kinematic, no gravity, shoot targets enabled, bones on "Default").
  /// A limb (a jointed bone without a shoot target: an arm, a leg) has its body, colliders and
  /// joint only while physical: animated, it is switched off and only drawn.
  /// Then OnRagdollSwitch.
  void Ragdoll(bool ragdoll);

 private:
  static void SwitchLimb(engine::Rigidbody& body, engine::CharacterJoint& joint, bool ragdoll,
                         int limpLayer);

 protected:
  /// Called at the end of every Ragdoll.
  virtual void OnRagdollSwitch(bool ragdoll) = 0;
};

}  // namespace Misc
