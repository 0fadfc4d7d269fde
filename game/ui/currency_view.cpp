#include "game/ui/currency_view.h"

#include <algorithm>
#include <string>

#include "engine/tween/tweens.h"

namespace Framework::UI {

namespace {

// The tweened number cut toward zero. Balances near the ends of the 32-bit range round to
// floats outside it, whose conversion would be undefined: they are held to the range first.
std::int32_t Truncate(float shown) {
  constexpr float kLowest = -2147483648.0f;
  constexpr float kHighest = 2147483520.0f;  // the largest float below 2^31
  return static_cast<std::int32_t>(std::clamp(shown, kLowest, kHighest));
}

}  // namespace

void CurrencyView::Inject(std::shared_ptr<Velmora::CurrencyHolder::CurrencyHolder> currencyHolder) {
  currencyHolder_ = std::move(currencyHolder);
}

void CurrencyView::Awake() {
  if (currencyHolder_ == nullptr) return;
  currencyHolder_->CurrencyChange.Subscribe(this, &CurrencyView::SetAmount);
  SetAmountStatic(currencyHolder_->Currency());
}

void CurrencyView::OnDestroy() {
  if (currencyHolder_ != nullptr)
    currencyHolder_->CurrencyChange.Unsubscribe(this, &CurrencyView::SetAmount);
  count_.Kill();
}

void CurrencyView::SetAmountStatic(std::int32_t value) {
  curValue_ = static_cast<float>(value);
  const std::string text = std::to_string(value);
  if (engine::Text* label = amount.Get()) label->SetText(text);
  if (engine::Text* label = a2.Get()) label->SetText(text);
}

void CurrencyView::SetAmount(std::int32_t value) {
  if (engine::tween::TweenAnimation* animation = tween.Get()) animation->Restart();
  // Only one count runs: a new one starts from the number the old one showed last.
  count_.Kill();
  count_ =
      engine::tween::To<float>([this] { return curValue_; },
                               [this](const float& shown) { SetAmountStatic(Truncate(shown)); },
                               static_cast<float>(value), kCountSeconds)
          .SetLink(*this);
  // A float holds integers exactly only up to 2^24: the last step shows the balance itself.
  count_.OnComplete([this, value] { SetAmountStatic(value); });
}

}  // namespace Framework::UI
