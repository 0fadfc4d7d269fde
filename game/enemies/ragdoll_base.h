#pragma once
// RagdollBase: an actor whose hierarchy of bones switches between animated and physical.

#include "engine/core/component.h"
#include "engine/tween/tween.h"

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
  /// Physical, the body is frozen where it lies kFreezeAfter seconds later (Freeze).
  /// Then OnRagdollSwitch.
  void Ragdoll(bool ragdoll);

  /// True once a limp body has lain long enough to be frozen where it lies.
  bool IsFrozen() const { return frozen_; }

  /// Seconds limp before the body is frozen: long past the fall of a body that is shot down.
  static constexpr float kFreezeAfter = 1.5f;

 private:
  /// Every body of the object turns kinematic where it lies, without gravity, and every joint
  /// is switched off: the drawn pose stays, and the simulation has nothing left to move.
  void Freeze();

  /// The call that freezes the body once it has lain limp kFreezeAfter seconds (in game time,
  /// which stops with the game); a switch before then cancels it.
  engine::tween::Tween freezeCall_;
  bool frozen_ = false;

  static void SwitchLimb(engine::Rigidbody& body, engine::CharacterJoint& joint, bool ragdoll,
                         int limpLayer);

 protected:
  /// Called at the end of every Ragdoll.
  virtual void OnRagdollSwitch(bool ragdoll) = 0;
};

}  // namespace Misc
