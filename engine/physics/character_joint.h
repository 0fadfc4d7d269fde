#pragma once
// CharacterJoint: holds its object's rigid body to `connectedBody` at a ball joint whose swing
// and twist are limited, as between the bones of a ragdoll. The joint takes the pose both bodies
// have when it starts holding as its rest pose: it holds while both bodies take part in physics
// and at least one of them is dynamic (a ragdoll's bones are kinematic while animated, so the
// joint starts from the animated pose at the moment the body goes limp). The two bodies it
// links do not collide with each other. Between two dynamic bodies (a limp ragdoll's bones) the
// limits hold to a few degrees even for a flung limb; against a kinematic body Bullet keeps the
// joint together but lets the turn limits give.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Rigidbody;
class TypeRegistry;

class CharacterJoint : public Behaviour {
 public:
  CharacterJoint();
  ~CharacterJoint() override;

  /// Authored: the body the joint holds this object's body to (a parent bone). A change while
  /// the joint holds takes effect when one of the bodies next enters or leaves physics.
  Ref<Rigidbody> connectedBody;
  /// Authored: where the joint sits, in this object's local space.
  Vec3 anchor{0.0f};
  /// Authored: the bone's own axis in this object's local space, the axis it twists about.
  Vec3 axis{0.0f, 1.0f, 0.0f};
  /// Authored: how far, in degrees, the bone may swing away from its rest direction.
  float swingLimit = 45.0f;
  /// Authored: how far, in degrees, the bone may twist about its axis either way.
  float twistLimit = 20.0f;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend void RegisterPhysicsTypes(TypeRegistry& registry);
  class PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
