/*
 * Plays burning as an immediate stage (flames, black colours) followed by one delayed stage that
 * drops the body and reports the end.
 */
#include "game/weapons/fire_damage_handler.h"

#include "game/enemies/base_enemy.h"

namespace Weapon::AmmoEffects {

void FireDamageHandler::Awake() {
  // The base call gathers the renderers; without it TweenColors would have nothing to colour.
  ElementalDamageHandler::Awake();
  if (!fireFx) ReportMissing("fireFx");
}

void FireDamageHandler::HandleAsStandalone(Enemy::BaseEnemy& enemy,
                                           std::function<void()> effectEndedCallback) {
  Activate(fireFx.Get());
  enemy.SetStateBool("Burning", true);
  TweenColors(engine::Color::Black(), engine::Color::Black(), 0.4f);
  // The enemy and flames are captured as references to resolve later, since either may be gone
  // after two seconds; the completion is called even then.
  After(2.0f, [body = engine::Ref<Enemy::BaseEnemy>(&enemy), fx = fireFx,
               done = std::move(effectEndedCallback)] {
    if (engine::ParticleEffect* flames = fx.Get()) flames->Stop(true);
    if (Enemy::BaseEnemy* e = body.Get()) e->Ragdoll(true);
    Notify(done);
  });
}

void FireDamageHandler::HandleAsRampage(Enemy::BaseEnemy& enemy,
                                        std::function<void()> effectEndedCallback) {
  Activate(fireFx.Get());
  TweenColors(engine::Color::Black(), engine::Color::Black(), 0.4f);
  // The delay matches the colour tween only at normal time scale: at half scale, 0.4 real seconds
  // cover 0.2 seconds of the tween.
  After(0.4f,
        [body = engine::Ref<Enemy::BaseEnemy>(&enemy), done = std::move(effectEndedCallback)] {
          if (Enemy::BaseEnemy* e = body.Get()) e->Ragdoll(true);
          Notify(done);
        });
}

}  // namespace Weapon::AmmoEffects
