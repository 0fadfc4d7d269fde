/*
 * Starts a float tween on the materials of a hit enemy's body and reports completion without
 * waiting for those tweens.
 */
#include "game/weapons/default_damage_handler.h"

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/tween/render_tweens.h"
#include "game/enemies/base_enemy.h"
#include "game/weapons/body_renderers.h"

namespace Weapon::AmmoEffects {

int DefaultDamageHandler::MonoId() {
  static const int id = engine::Material::PropertyToId("_Mono");
  return id;
}

void DefaultDamageHandler::Handle(Enemy::BaseEnemy& enemy,
                                  const std::function<void()>& effectEndedCallback) {
  const int mono = MonoId();
  for (engine::Renderer* renderer : BodyRenderers(enemy.GetSceneObject()))
    for (const auto& material : renderer->GetMaterials())
      engine::tween::MaterialFloat(*material, mono, 1.0f, 1.5f);
  // Calling an empty std::function throws, so the test lets a caller pass none when it does not
  // care about the end.
  if (effectEndedCallback) effectEndedCallback();
}

}  // namespace Weapon::AmmoEffects
