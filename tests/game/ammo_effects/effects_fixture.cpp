/*
 * Builds the parts of the test enemy that the damage effects act on, and reads back the state its
 * body ends in. AddPieces runs while the enemy is being built, before the matching Wire overload
 * points the effect at those parts. The parts start inactive where an effect is expected to switch
 * them on.
 */
#include "tests/game/ammo_effects/effects_fixture.h"

#include "engine/animation/animation_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace effects_test {

namespace {

engine::ParticleEffect& LoopingEffect(engine::SceneObject& object) {
  auto& fx = object.AddComponent<engine::ParticleEffect>();
  fx.looping = true;
  fx.playOnAwake = true;
  return fx;
}

}  // namespace

void EffectTest::AddPieces(testing_support::EnemyRig& r) {
  engine::SceneObject& flames = r.Child("Flames");
  flames.SetActive(false);
  pieces.flames = &LoopingEffect(flames);
  engine::SceneObject& frost = r.Child("Frost");
  frost.SetActive(false);
  pieces.frost = &LoopingEffect(frost);
  engine::SceneObject& iceShell = r.Child("IceShell");
  iceShell.SetActive(false);
  pieces.iceShell = &iceShell.GetTransform();
  engine::SceneObject& stoneShell = r.Child("StoneShell");
  stoneShell.SetActive(false);
  pieces.stoneShell = &stoneShell.GetTransform();
  pieces.dust = &r.Child("Dust");
  pieces.dust->SetActive(false);
  pieces.dustFx = &pieces.dust->AddComponent<engine::ParticleEffect>();
  // Activating the dust object must not start the particles by itself, so that seeing them play
  // proves the dustifier fired them.
  pieces.dustFx->playOnAwake = false;
  pieces.acid = &r.Child("Acid");
  pieces.acid->SetActive(false);
  pieces.anchor = &r.Child("BubbleAnchor").GetTransform();
  pieces.anchor->SetLocalPosition({0, 0.5f, 0});
  pieces.dustifier = &r.root->AddComponent<Misc::SkinnedMeshDustifier>();
  pieces.dustifier->systems = {pieces.dustFx};
  r.enemy->dustifier = pieces.dustifier;
}

void EffectTest::Wire(Weapon::AmmoEffects::AcidBubbleDamageHandler& e) {
  e.acidParticleSystem = pieces.acid;
  // The fixture owns the template and the effect gets a plain pointer, so the template has to
  // outlive the runs that copy it.
  bubbleTemplate = engine::SceneObject::CreateDetached("Bubble");
  bubbleTemplate->AddComponent<engine::SkinnedMeshRenderer>();
  engine::SceneObject& splash =
      bubbleTemplate->GetTransform().AdoptChild(engine::SceneObject::CreateDetached("Splash"));
  splash.AddComponent<engine::ParticleEffect>().playOnAwake = false;
  e.acidBubbleTemplate = bubbleTemplate.get();
  e.acidBubble = pieces.anchor;
}

// This is not the negation of Animated: with one bone kinematic and the other dynamic, both return
// false.
bool EffectTest::Ragdolled() const {
  for (const Enemy::EnemyBodypart* part : {rig.head, rig.torso})
    if (part->GetComponent<engine::Rigidbody>()->IsKinematic()) return false;
  return !rig.animator->IsEnabled();
}

bool EffectTest::Animated() const {
  for (const Enemy::EnemyBodypart* part : {rig.head, rig.torso})
    if (!part->GetComponent<engine::Rigidbody>()->IsKinematic()) return false;
  return rig.animator->IsEnabled();
}

}  // namespace effects_test
