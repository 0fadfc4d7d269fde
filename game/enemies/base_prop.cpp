/*
 * Breaks a prop through two entries, a shot and an authored break, which each push the rigid body
 * first and then meet in Broken() for the shared rest.
 */
#include "game/enemies/base_prop.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"

namespace {
constexpr float kBlastStrength = 7.2f;
constexpr float kBlastRadius = 3.5f;
constexpr float kBlastUpwardsModifier = -0.05f;
}  // namespace

void BaseProp::Trigger(Weapon::WeaponHit hit) {
  if (engine::Rigidbody* body = GetComponent<engine::Rigidbody>())
    body->AddForce(hit.dir * hit.impulse, engine::ForceMode::Impulse);
  // Listeners learn where the prop was hit, not how: the shot's direction and push stay here.
  Weapon::WeaponHit own;
  own.pos = GetTransform().GetPosition();
  onTriggered_.Raise(own);
  Broken();
}

void BaseProp::Break() {
  if (engine::Rigidbody* body = GetComponent<engine::Rigidbody>())
    body->AddForce(engine::Vec3(0.0f, 1.0f, 0.0f), engine::ForceMode::Impulse);
  Broken();
}

void BaseProp::Broken() {
  // The order matters to callbacks: the looks have switched before onBroken runs, and the
  // component is disabled last.
  Hit();
  onBroken.Invoke();
  SetEnabled(false);
}

void BaseProp::BlowPieceAway(engine::Rigidbody& piece) const {
  // Activated before the push, so that the blast acts on a piece already in the scene.
  piece.GetSceneObject().SetActive(true);
  piece.AddExplosionForce(kBlastStrength, GetTransform().GetPosition(), kBlastRadius,
                          kBlastUpwardsModifier, engine::ForceMode::VelocityChange);
}
