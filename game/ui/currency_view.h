#pragma once
// CurrencyView: the HUD's coin counter. Two labels show the coin count; every change of the
// wallet restarts the view's authored animation (a punch, say) and counts the labels from the
// number shown to the new balance over one second, through whole numbers (the tweened value cut
// toward zero). A change during a count starts a new count from the number shown at that moment.
// The count always ends on the exact balance.
//
// The view reads its injected wallet at wake-up, so it must not wake before the scene's
// injection pass: it starts inactive and is shown by the level flow's hooks.

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/text.h"
#include "game/player_data/currency_holder.h"

namespace Framework::UI {

class CurrencyView : public engine::Behaviour {
 public:
  /// Seconds a count from the shown number to a new balance takes.
  static constexpr float kCountSeconds = 1.0f;

  /// Authored: the two labels that show the count.
  engine::Ref<engine::Text> amount;
  engine::Ref<engine::Text> a2;
  /// Authored: restarted at every change of the wallet; optional.
  engine::Ref<engine::tween::TweenAnimation> tween;

  void Inject(std::shared_ptr<Velmora::CurrencyHolder::CurrencyHolder> currencyHolder);

  /// Animates the labels to `value` (see above).
  void SetAmount(std::int32_t value);
  /// Shows `value` at once and makes it the number shown.
  void SetAmountStatic(std::int32_t value);

  /// The number shown now.
  float CurValue() const { return curValue_; }
  const std::shared_ptr<Velmora::CurrencyHolder::CurrencyHolder>& Wallet() const {
    return currencyHolder_;
  }

  /// Follows the wallet from now on and shows its balance.
  void Awake() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<Velmora::CurrencyHolder::CurrencyHolder> currencyHolder_;
  float curValue_ = 0.0f;
  engine::tween::Tween count_;
};

}  // namespace Framework::UI
