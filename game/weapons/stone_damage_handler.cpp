/*
 * Turns an enemy to stone with timed tweens, then drops it from one delayed callback. Both runs
 * stop the animation and raise "_Mono" to 1, and both end in Crumble, which they share. The
 * standalone run also grows the shell and notifies after the crumbling, while the rampage run
 * notifies before it.
 */
#include "game/weapons/stone_damage_handler.h"

#include "engine/render/material.h"
#include "engine/tween/transform_tweens.h"
#include "game/enemies/base_enemy.h"
#include "game/enemies/skinned_mesh_dustifier.h"

namespace Weapon::AmmoEffects {

namespace {

// The statue falls: dust on, ragdoll, and the body crumbles when it can.
void Crumble(const engine::Ref<Enemy::BaseEnemy>& body,
             const engine::Ref<engine::SceneObject>& dust) {
  // Comes before the enemy test, so the dust is released even when the enemy is already gone.
  if (engine::SceneObject* d = dust.Get()) d->SetActive(true);
  Enemy::BaseEnemy* enemy = body.Get();
  if (enemy == nullptr) return;
  enemy->Ragdoll(true);
  if (Misc::SkinnedMeshDustifier* dustifier = enemy->Dustifier()) dustifier->Dustify();
}

}  // namespace

int StoneDamageHandler::MonoId() {
  // The function-local static looks the name up on the first call and reuses the id afterwards.
  static const int id = engine::Material::PropertyToId("_Mono");
  return id;
}

void StoneDamageHandler::Awake() {
  ElementalDamageHandler::Awake();
  if (!dustParticleSystem) ReportMissing("dustParticleSystem");
  if (!ice) ReportMissing("ice");
}

void StoneDamageHandler::HandleAsStandalone(Enemy::BaseEnemy& enemy,
                                            std::function<void()> effectEndedCallback) {
  enemy.SetStateBool("Burning", true);
  if (engine::Transform* shell = ice.Get()) {
    shell->GetSceneObject().SetActive(true);
    // Without this reset the shell would grow from whatever scale it was left at.
    shell->SetLocalScale(engine::Vec3(0.0f));
    engine::tween::LocalScale(*shell, engine::Vec3(1.0f, 1.2f, 1.0f), 0.4f);
  }
  enemy.TweenAnimSpeed(0.0f, 0.4f);
  TweenDeclaredFloat(MonoId(), 1.0f, 0.3f);
  // The shell and the slow-down take 0.4 seconds and the blend 0.3, so the finished statue stands
  // for about 0.4 seconds before it falls.
  After(0.8f, [body = engine::Ref<Enemy::BaseEnemy>(&enemy), dust = dustParticleSystem,
               done = std::move(effectEndedCallback)] {
    Crumble(body, dust);
    Notify(done);
  });
}

void StoneDamageHandler::HandleAsRampage(Enemy::BaseEnemy& enemy,
                                         std::function<void()> effectEndedCallback) {
  TweenDeclaredFloat(MonoId(), 1.0f, 0.3f);
  enemy.TweenAnimSpeed(0.0f, 0.2f);
  // Both tweens are over by 0.3 seconds, which leaves 0.1 before the fall.
  After(0.4f, [body = engine::Ref<Enemy::BaseEnemy>(&enemy), dust = dustParticleSystem,
               done = std::move(effectEndedCallback)] {
    // The callback may remove the enemy; Crumble resolves its refs afterwards and copes with a
    // null one.
    Notify(done);
    Crumble(body, dust);
  });
}

}  // namespace Weapon::AmmoEffects
