#pragma once
// ElementalDamageHandler: the base of the damage effects an enemy plays when a shot of an
// elemental ability hits it. An effect sits on the enemy's object or one of its descendants; it
// keeps nothing per hit: every Handle starts an independent run of delayed calls and tweens that
// ends by calling the completion the enemy handed in (how the enemy learns that the hit has been
// dealt with). Nothing is undone afterwards: the enemy is finished.
//
// Timing: the stages of a run are delayed calls in real time, so they do not slow down with the
// time scale; colour, float, scale and movement tweens run in scaled time from the current
// value with the default easing.

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween.h"

namespace Enemy {
class BaseEnemy;
}

namespace Weapon::AmmoEffects {

class ElementalDamageHandler : public engine::Behaviour {
 public:
  /// The two runs every effect has: the stand-alone show, and a shorter rampage run.
  enum class EffectVariant : int { Standalone = 0, Rampage = 1 };

  /// Authored: which run Handle starts.
  EffectVariant variant = EffectVariant::Standalone;

  /// Starts a run on `enemy`; `effectEndedCallback` (may be empty) is called when it ends.
  /// `headshot` is accepted for the enemy's sake and does not change the effect.
  void Handle(Enemy::BaseEnemy& enemy, bool headshot, std::function<void()> effectEndedCallback);

  /// The enemy's renderers that the colour tweens work on, gathered at wake-up (see
  /// BodyRenderers); empty when there is no enemy on this object or above it.
  const std::vector<engine::Ref<engine::Renderer>>& Renderers() const { return renderers_; }

  void Awake() override;

 protected:
  virtual void HandleAsStandalone(Enemy::BaseEnemy& enemy,
                                  std::function<void()> effectEndedCallback) = 0;
  virtual void HandleAsRampage(Enemy::BaseEnemy& enemy,
                               std::function<void()> effectEndedCallback) = 0;

  /// Calls `call` after `seconds` of real time; the call dies with this component.
  engine::tween::Tween After(float seconds, std::function<void()> call);
  /// Tweens "_Color" and "_EmissionColor" of every material of Renderers over `duration`.
  void TweenColors(const engine::Color& color, const engine::Color& emission, float duration);
  /// Tweens the float property `propertyId` to `end` on every material of Renderers that
  /// declares it.
  void TweenDeclaredFloat(int propertyId, float end, float duration);
  /// Logs that the authored `field` is missing (effects check their fields at wake-up, so each
  /// gap is reported once).
  void ReportMissing(const char* field) const;
  /// Activates the object of `component` when it is set.
  static void Activate(const engine::Component* component);

 private:
  std::vector<engine::Ref<engine::Renderer>> renderers_;
};

/// Calls `callback` when it is not empty.
inline void Notify(const std::function<void()>& callback) {
  if (callback) callback();
}

}  // namespace Weapon::AmmoEffects
