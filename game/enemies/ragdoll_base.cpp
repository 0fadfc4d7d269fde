#include "game/enemies/ragdoll_base.h"

#include "engine/core/scene_object.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/weapons/shoot_target.h"

namespace Misc {

void RagdollBase::Ragdoll(bool ragdoll) {
  const int layer = engine::Physics::NameToLayer(ragdoll ? "EnemyMesh" : "Default");
  for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>()) {
    body->SetKinematic(!ragdoll);
    body->SetUseGravity(ragdoll);
    engine::SceneObject& bone = body->GetSceneObject();
    if (auto* target = bone.GetComponent<IShootTarget>()) target->SetEnabled(!ragdoll);
    // A layer name missing from the project's settings leaves the bone where it is.
    if (layer >= 0) bone.SetLayer(layer);
  }
  OnRagdollSwitch(ragdoll);
}

}  // namespace Misc
