/*
 * Supplies what the elemental damage effects share. Awake caches the enemy's renderers, Handle
 * picks one of the two virtual runs, and a run combines the delay and tween helpers here. The
 * completion is moved into the chosen run, which then has the duty to call it.
 */
#include "game/weapons/elemental_damage_handler.h"

#include <string>

#include "engine/core/hierarchy_path.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/material.h"
#include "engine/tween/render_tweens.h"
#include "engine/tween/tweens.h"
#include "game/enemies/base_enemy.h"
#include "game/weapons/body_renderers.h"

namespace Weapon::AmmoEffects {

void ElementalDamageHandler::Awake() {
  const Enemy::BaseEnemy* enemy = GetComponentInParent<Enemy::BaseEnemy>();
  // Without an enemy the tween helpers loop over an empty list and change nothing, while the
  // delayed stages of a run still work.
  if (enemy == nullptr) return;
  renderers_.clear();
  for (engine::Renderer* r : BodyRenderers(enemy->GetSceneObject())) renderers_.emplace_back(r);
}

void ElementalDamageHandler::Handle(Enemy::BaseEnemy& enemy, bool /*headshot*/,
                                    std::function<void()> effectEndedCallback) {
  if (variant == EffectVariant::Rampage)
    HandleAsRampage(enemy, std::move(effectEndedCallback));
  else
    HandleAsStandalone(enemy, std::move(effectEndedCallback));
}

engine::tween::Tween ElementalDamageHandler::After(float seconds, std::function<void()> call) {
  // The link also covers what `call` captured: if this component is destroyed before the delay is
  // over, a completion held inside is not called.
  return engine::tween::DelayedCall(seconds, std::move(call), engine::tween::TimeMode::Real)
      .SetLink(*this);
}

void ElementalDamageHandler::TweenColors(const engine::Color& color, const engine::Color& emission,
                                         float duration) {
  static const int colorId = engine::Material::PropertyToId(engine::Material::kColor);
  static const int emissionId = engine::Material::PropertyToId("_EmissionColor");
  for (const auto& ref : renderers_) {
    engine::Renderer* renderer = ref.Get();
    // A renderer may have been destroyed since Awake gathered it, so each reference is resolved
    // again on every call.
    if (renderer == nullptr) continue;
    for (const auto& material : renderer->GetMaterials()) {
      engine::tween::MaterialColor(*material, colorId, color, duration);
      engine::tween::MaterialColor(*material, emissionId, emission, duration);
    }
  }
}

void ElementalDamageHandler::TweenDeclaredFloat(int propertyId, float end, float duration) {
  for (const auto& ref : renderers_) {
    engine::Renderer* renderer = ref.Get();
    if (renderer == nullptr) continue;
    for (const auto& material : renderer->GetMaterials())
      if (material->HasProperty(propertyId))
        engine::tween::MaterialFloat(*material, propertyId, end, duration);
  }
}

void ElementalDamageHandler::ReportMissing(const char* field) const {
  // typeid of the dereferenced `this` yields the run-time class, so the log names the concrete
  // effect rather than this base.
  engine::Log::Error(engine::TypeRegistry::Global().NameOf(typeid(*this)) + " on '" +
                         engine::HierarchyPath(GetSceneObject()) + "' has no " + field +
                         "; the effect plays without it",
                     this);
}

// Accepts null so that an optional authored reference can be passed straight from Get().
void ElementalDamageHandler::Activate(const engine::Component* component) {
  if (component != nullptr) component->GetSceneObject().SetActive(true);
}

}  // namespace Weapon::AmmoEffects
