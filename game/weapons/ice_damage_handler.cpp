#include "game/weapons/ice_damage_handler.h"

#include "engine/core/scene_object.h"
#include "engine/tween/transform_tweens.h"
#include "game/enemies/base_enemy.h"

namespace Weapon::AmmoEffects {

engine::Color IceDamageHandler::FrozenEmission() {
  const engine::Color blue{0.0f, 0.16015625f, 0.75390625f, 1.0f};
  const float mean = (blue.r + blue.g + blue.b) / 3.0f;
  // The mean is 0.9140625 / 3 = 0.3046875, so the gain is about 14.87; one gain for all three
  // channels keeps the hue.
  const float gain = 4.53f / mean;
  return {blue.r * gain, blue.g * gain, blue.b * gain, 1.0f};
}

void IceDamageHandler::Awake() {
  ElementalDamageHandler::Awake();
  if (!iceFx) ReportMissing("iceFx");
  if (!ice) ReportMissing("ice");
}

void IceDamageHandler::HandleAsStandalone(Enemy::BaseEnemy& enemy,
                                          std::function<void()> effectEndedCallback) {
  Activate(iceFx.Get());
  enemy.SetStateBool("Burning", true);
  if (engine::Transform* shell = ice.Get()) {
    shell->GetSceneObject().SetActive(true);
    shell->SetLocalScale(engine::Vec3(0.0f));
    engine::tween::LocalScale(*shell, engine::Vec3(1.0f, 1.2f, 1.0f), 1.0f);
  }
  enemy.TweenAnimSpeed(0.0f, 1.2f);
  TweenColors(engine::Color::White(), FrozenEmission(), 0.2f);
  After(1.2f, [body = engine::Ref<Enemy::BaseEnemy>(&enemy), fx = iceFx,
               done = std::move(effectEndedCallback)] {
    if (engine::ParticleEffect* frost = fx.Get()) frost->Stop(true);
    Notify(done);
    // After the callback: a standard enemy ragdolls itself in its death completion, and this
    // puts the frozen body back on its feet. Standing up opens the body's hit zones again; a
    // dead body keeps them closed, so it cannot be shot dead a second time.
    if (Enemy::BaseEnemy* e = body.Get()) {
      e->Ragdoll(false);
      if (!e->IsAlive()) e->CloseHitZones();
    }
  });
}

void IceDamageHandler::HandleAsRampage(Enemy::BaseEnemy& enemy,
                                       std::function<void()> effectEndedCallback) {
  Activate(iceFx.Get());
  enemy.TweenAnimSpeed(0.0f, 0.2f);
  TweenColors(engine::Color::White(), FrozenEmission(), 0.2f);
  After(0.2f, [body = engine::Ref<Enemy::BaseEnemy>(&enemy), fx = iceFx,
               done = std::move(effectEndedCallback)] {
    if (engine::ParticleEffect* frost = fx.Get()) frost->Stop(true);
    // Ragdoll comes first here, so the callback finds the body already released.
    if (Enemy::BaseEnemy* e = body.Get()) e->Ragdoll(true);
    Notify(done);
  });
}

}  // namespace Weapon::AmmoEffects
