/*
 * Plays an acid death as a timeline of delayed steps, set up in one call and ended by passing the
 * callback to Notify. The stand-alone and rampage runs share ColourChange for the body's glow.
 * Enemy, bubble, splash and particles are held as references and looked up again when a step
 * fires, because any of them may be gone by then.
 */
#include "game/weapons/acid_bubble_damage_handler.h"

#include "engine/assets/instantiate.h"
#include "engine/render/particle_effect.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "game/enemies/base_enemy.h"

namespace Weapon::AmmoEffects {

// The green is not clamped: factor 8 gives 1.875, and 2.85 gives about 0.668.
engine::Color AcidBubbleDamageHandler::AcidEmission(float factor) {
  return {0.0f, 0.234375f * factor, 0.0f, 1.0f};
}

void AcidBubbleDamageHandler::Awake() {
  ElementalDamageHandler::Awake();
  // Only the chosen variant's fields are checked, so the other run's may stay unset.
  if (variant == EffectVariant::Rampage) {
    if (!acidBubbleTemplate) ReportMissing("acidBubbleTemplate");
    if (!acidBubble) ReportMissing("acidBubble");
  } else if (!acidParticleSystem) {
    ReportMissing("acidParticleSystem");
  }
}

void AcidBubbleDamageHandler::ColourChange(float factor, float duration) {
  TweenColors(engine::Color::White(), AcidEmission(factor), duration);
}

void AcidBubbleDamageHandler::HandleAsStandalone(Enemy::BaseEnemy& /*enemy*/,
                                                 std::function<void()> effectEndedCallback) {
  ColourChange(8.0f, 1.3f);
  After(0.8f, [acid = acidParticleSystem] {
    if (engine::SceneObject* particles = acid.Get()) particles->SetActive(true);
  });
  // Uses the same 1.3 as the colour change, so the end is reported as the glow reaches full
  // strength.
  After(1.3f, [done = std::move(effectEndedCallback)] { Notify(done); });
}

void AcidBubbleDamageHandler::HandleAsRampage(Enemy::BaseEnemy& enemy,
                                              std::function<void()> effectEndedCallback) {
  const engine::Ref<Enemy::BaseEnemy> body(&enemy);
  engine::Ref<engine::SceneObject> bubble;
  engine::Ref<engine::ParticleEffect> splash;
  // Without an anchor or template no bubble is made, but the later steps still run and the
  // callback still arrives.
  engine::Transform* anchor = acidBubble.Get();
  const engine::SceneObject* bubbleTemplate = acidBubbleTemplate.Get();
  if (anchor != nullptr && bubbleTemplate != nullptr) {
    engine::SceneObject& copy =
        engine::Instantiate(*bubbleTemplate, anchor->GetPosition(), anchor->GetRotation(), anchor);
    bubble = &copy;
    splash = copy.GetComponentInChildren<engine::ParticleEffect>(true);
  }

  const float ownHeight = GetTransform().GetLocalPosition().y;
  After(bubbleElevationDelay, [this, body, ownHeight] {
    Enemy::BaseEnemy* e = body.Get();
    if (e == nullptr) return;
    // Without the anchor nothing rises, yet the enemy is still made kinematic below.
    if (engine::Transform* rising = acidBubble.Get()) {
      engine::Vec3 top = rising->GetLocalPosition();
      top.y += bubbleElevation;
      engine::tween::LocalMove(*rising, top, bubbleElevationTime);
      engine::Transform* held = &e->GetTransform();
      // Only y is driven; x and z are read afresh at each step, so other movement along them
      // survives. The target is a local height, not a distance: with the anchor at 0 and ownHeight
      // 0.2 it is 1.711 + 0.2 + 1.5 = 3.411.
      engine::tween::To<float>([held] { return held->GetLocalPosition().y; },
                               [held](const float& y) {
                                 engine::Vec3 p = held->GetLocalPosition();
                                 p.y = y;
                                 held->SetLocalPosition(p);
                               },
                               top.y + ownHeight + 1.5f, bubbleElevationTime)
          .SetLink(*e);
    }
    e->SetKinematic(true);
  });
  // This delay counts from the start, not from the end of the rise. The defaults finish rising at
  // 0.8 + 0.3 = 1.1 seconds; authored values adding up to more than 1.75 would burst the bubble on
  // its way up.
  After(1.75f, [this, body, bubble, splash, done = std::move(effectEndedCallback)] {
    if (Enemy::BaseEnemy* e = body.Get()) e->SetKinematic(false);
    if (engine::ParticleEffect* burst = splash.Get()) burst->Play(true);
    // Only the skin is hidden: the splash belongs to the same copy and would vanish with it if the
    // object were deactivated.
    if (engine::SceneObject* b = bubble.Get())
      if (auto* skin = b->GetComponentInChildren<engine::SkinnedMeshRenderer>(true))
        skin->SetEnabled(false);
    ColourChange(2.85f, 0.1f);
    Notify(done);
  });
}

}  // namespace Weapon::AmmoEffects
