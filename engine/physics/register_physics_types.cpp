/*
 * Describes the physics enum and component types to the type registry, and gives the asset library
 * its way to look up layers. Each component entry is one chain of calls: the base type, then
 * fields bound by member pointer, each followed by its limits and description, then callable
 * methods. Collider is entered before the box, sphere and capsule, which name it as their base and
 * add just their own dimensions.
 */
#include "engine/physics/register_physics_types.h"

#include "engine/assets/asset_library.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/collider.h"
#include "engine/physics/force_mode.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/reflect/type_registry.h"

namespace engine {

// The layer callbacks capture nothing and call PhysicsLayers::Get() when they run, so they see the
// layer table as it is then, not as it was at registration.
void RegisterPhysicsTypes(TypeRegistry& registry) {
  registry.SetModule("Engine.Physics");
  // Content names layers; the project's layer table is the one that knows them.
  AssetLibrary::SetLayerNameResolver(
      [](const std::string& name) { return PhysicsLayers::Get().NameToLayer(name); },
      [] {
        // Unnamed layers are left out, so a position in this list is not a layer number: with
        // names on layers 0 and 8 alone, the second entry is layer 8.
        std::vector<std::string> names;
        for (int layer = 0; layer < PhysicsLayers::kCount; ++layer)
          if (const std::string& name = PhysicsLayers::Get().LayerToName(layer); !name.empty())
            names.push_back(name);
        return names;
      });
  // The scoped enum does not convert to int by itself, hence the casts. A new ForceMode value
  // needs its own row here to get a name.
  registry.Enum<ForceMode>("Engine.ForceMode",
                           {{"Force", static_cast<int>(ForceMode::Force)},
                            {"Acceleration", static_cast<int>(ForceMode::Acceleration)},
                            {"Impulse", static_cast<int>(ForceMode::Impulse)},
                            {"VelocityChange", static_cast<int>(ForceMode::VelocityChange)}});
  // The pointers lead to the data members, not to SetMass or SetDrag, so the limits those setters
  // enforce are stated again here. Mass must be above zero, while drag and the sleep thresholds
  // may be zero.
  registry.Component<Rigidbody>("Engine.Rigidbody")
      .Base<Behaviour>()
      .Field("mass", &Rigidbody::mass_)
      .Positive()
      .Field("drag", &Rigidbody::drag_)
      .NonNegative()
      .Field("angularDrag", &Rigidbody::angularDrag_)
      .NonNegative()
      .Field("useGravity", &Rigidbody::useGravity_)
      .Field("isKinematic", &Rigidbody::isKinematic_)
      .Field("sleepThreshold", &Rigidbody::sleepThreshold_)
      .NonNegative()
      .Describe("Speed in units per second under which the body may fall asleep.")
      .Field("angularSleepThreshold", &Rigidbody::angularSleepThreshold_)
      .NonNegative()
      .Describe("Turning speed in radians per second under which the body may fall asleep.")
      .Method("SetKinematic", &Rigidbody::SetKinematic)
      .Method("SetUseGravity", &Rigidbody::SetUseGravity)
      .Method("WakeUp", &Rigidbody::WakeUp);
  // Anchor and axis are vectors whose parts may be negative. The twist limit counts either way, so
  // 180 already allows a full turn.
  registry.Component<CharacterJoint>("Engine.CharacterJoint")
      .Base<Behaviour>()
      .Field("connectedBody", &CharacterJoint::connectedBody)
      .Describe("The body this object's body is held to, usually the parent bone's.")
      .Field("anchor", &CharacterJoint::anchor)
      .AnyNumber()
      .Describe("Where the joint sits, in this object's local space.")
      .Field("axis", &CharacterJoint::axis)
      .AnyNumber()
      .Describe("The bone's axis in this object's local space; it twists about it.")
      .Field("swingLimit", &CharacterJoint::swingLimit)
      .Between(0, 180)
      .Describe("Degrees the bone may swing away from its pose when the joint started holding.")
      .Field("twistLimit", &CharacterJoint::twistLimit)
      .Between(0, 180)
      .Describe("Degrees the bone may twist about its axis either way.");
  // The centre is an offset, so negative values are accepted, unlike the sizes of the shapes
  // below.
  registry.Component<Collider>("Engine.Collider")
      .Base<Behaviour>()
      .Field("isTrigger", &Collider::isTrigger_)
      .Field("center", &Collider::center_)
      .AnyNumber()
      .Method("SetTrigger", &Collider::SetTrigger);
  registry.Component<BoxCollider>("Engine.BoxCollider")
      .Base<Collider>()
      .Field("size", &BoxCollider::size_)
      .NonNegative();
  registry.Component<SphereCollider>("Engine.SphereCollider")
      .Base<Collider>()
      .Field("radius", &SphereCollider::radius_)
      .NonNegative();
  registry.Component<CapsuleCollider>("Engine.CapsuleCollider")
      .Base<Collider>()
      .Field("radius", &CapsuleCollider::radius_)
      .NonNegative()
      .Field("height", &CapsuleCollider::height_)
      .NonNegative()
      .Field("direction", &CapsuleCollider::direction_)
      .Between(0, 2)
      .Describe("The axis the capsule lies along: 0 for X, 1 for Y, 2 for Z.");
}

}  // namespace engine
