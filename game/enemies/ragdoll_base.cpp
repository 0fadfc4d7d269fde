#include "game/enemies/ragdoll_base.h"

#include "engine/core/scene_object.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/weapons/shoot_target.h"

namespace Misc {

void RagdollBase::Ragdoll(bool ragdoll) {
  const int limp = engine::Physics::NameToLayer("EnemyMesh");
  const int zone = engine::Physics::NameToLayer("Default");
  // A bone that is no hit zone (an arm, a leg) stays out of the shot's and the sight's rays
  // while animated, so that limbs neither catch shots meant for the body nor block a look.
  const int limb = engine::Physics::NameToLayer("IgnoreRaycast");
  for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>()) {
    body->SetKinematic(!ragdoll);
    body->SetUseGravity(ragdoll);
    engine::SceneObject& bone = body->GetSceneObject();
    auto* target = bone.GetComponent<IShootTarget>();
    if (target != nullptr) target->SetEnabled(!ragdoll);
    const bool isLimb = target == nullptr && bone.GetComponent<engine::CharacterJoint>() != nullptr;
    const int layer = ragdoll ? limp : (isLimb && limb >= 0 ? limb : zone);
    // A layer name missing from the project's settings leaves the bone where it is.
    if (layer >= 0) bone.SetLayer(layer);
  }
  OnRagdollSwitch(ragdoll);
}

}  // namespace Misc
