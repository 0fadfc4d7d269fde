#include "game/enemies/ragdoll_base.h"

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tweens.h"
#include "game/weapons/shoot_target.h"

namespace Misc {

namespace {

// A limp ragdoll settles as a ragdoll does, not as a crate: its bones turn against a strong
// drag and fall asleep at speeds a lying body twitches at (a bone resting at its joint's limit
// never quite stops), so that a body on the ground soon costs the simulation nothing.
constexpr float kLimbAngularDrag = 0.85f;
constexpr float kLimpSleepSpeed = 1.6f;
constexpr float kLimpSleepAngularSpeed = 2.5f;

}  // namespace

void RagdollBase::Ragdoll(bool ragdoll) {
  const int limp = engine::Physics::NameToLayer("EnemyMesh");
  const int zone = engine::Physics::NameToLayer("Default");
  // Jointed bones rest against each other's limits; the bones of such a body settle together.
  const std::vector<engine::CharacterJoint*> joints =
      GetComponentsInChildren<engine::CharacterJoint>();
  const bool jointed = !joints.empty();
  // A frozen body thaws first: the joints that held no limb come back as they were.
  if (frozen_)
    for (engine::CharacterJoint* joint : joints) joint->SetEnabled(true);
  frozen_ = false;
  freezeCall_.Kill(false);
  if (ragdoll) {
    const engine::Ref<RagdollBase> self(this);
    freezeCall_ = engine::tween::DelayedCall(kFreezeAfter, [self] {
                    if (RagdollBase* actor = self.Get()) actor->Freeze();
                  }).SetLink(GetSceneObject());
  }
  for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>()) {
    engine::SceneObject& bone = body->GetSceneObject();
    auto* target = bone.GetComponent<IShootTarget>();
    auto* joint = bone.GetComponent<engine::CharacterJoint>();
    if (target == nullptr && joint != nullptr) {
      SwitchLimb(*body, *joint, ragdoll, limp);
      continue;
    }
    body->SetKinematic(!ragdoll);
    body->SetUseGravity(ragdoll);
    if (ragdoll && jointed) body->SetSleepThresholds(kLimpSleepSpeed, kLimpSleepAngularSpeed);
    if (target != nullptr) target->SetEnabled(!ragdoll);
    const int layer = ragdoll ? limp : zone;
    // A layer name missing from the project's settings leaves the bone where it is.
    if (layer >= 0) bone.SetLayer(layer);
  }
  OnRagdollSwitch(ragdoll);
}

void RagdollBase::Freeze() {
  // A body on the ground otherwise never quite rests: bones at their joints' limits twitch and
  // wake each other, and a root without colliders falls for ever, carrying its bones along.
  for (engine::CharacterJoint* joint : GetComponentsInChildren<engine::CharacterJoint>())
    joint->SetEnabled(false);
  for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>()) {
    body->SetKinematic(true);
    body->SetUseGravity(false);
  }
  frozen_ = true;
}

void RagdollBase::SwitchLimb(engine::Rigidbody& body, engine::CharacterJoint& joint, bool ragdoll,
                             int limpLayer) {
  engine::SceneObject& bone = body.GetSceneObject();
  std::vector<engine::Collider*> colliders = bone.GetComponents<engine::Collider>();
  if (!ragdoll) {
    // An animated limb is only drawn: no body, collider or joint for the simulation to follow
    // every frame, nothing for a shot or a look to hit.
    joint.SetEnabled(false);
    for (engine::Collider* collider : colliders) collider->SetEnabled(false);
    body.SetEnabled(false);
    // Out of the simulation it is still an animated bone, as its body reports.
    body.SetKinematic(true);
    body.SetUseGravity(false);
    return;
  }
  // Everything is set before the body enters the simulation, so it enters once, dynamic, at
  // the pose the animation left the limb in; the joint takes that pose as its rest pose.
  body.SetKinematic(false);
  body.SetUseGravity(true);
  body.SetAngularDrag(kLimbAngularDrag);
  body.SetSleepThresholds(kLimpSleepSpeed, kLimpSleepAngularSpeed);
  if (limpLayer >= 0) bone.SetLayer(limpLayer);
  body.SetEnabled(true);
  for (engine::Collider* collider : colliders) collider->SetEnabled(true);
  joint.SetEnabled(true);
}

}  // namespace Misc
