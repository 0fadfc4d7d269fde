#pragma once
// HideHudOnTutorComplete: the tutorial-complete hook that hides the coin counter.

#include "engine/core/ref.h"
#include "game/level_flow/i_level_tutor_complete_handler.h"
#include "game/ui/currency_view.h"

namespace CurrencyViewHideShow {

class HideHudOnTutorComplete : public GameLoopHandlers::ILevelTutorCompleteHandler {
 public:
  explicit HideHudOnTutorComplete(engine::Ref<Framework::UI::CurrencyView> view)
      : currencyView(std::move(view)) {}

  engine::Ref<Framework::UI::CurrencyView> currencyView;

  /// Deactivates the coin view's object.
  void Handle() override;
};

}  // namespace CurrencyViewHideShow
