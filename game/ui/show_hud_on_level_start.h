#pragma once
// ShowHudOnLevelStart: the level-start hook that shows the coin counter.

#include "engine/core/ref.h"
#include "game/level_flow/i_level_start_handler.h"
#include "game/ui/currency_view.h"

namespace CurrencyViewHideShow {

class ShowHudOnLevelStart : public GameLoopHandlers::ILevelStartHandler {
 public:
  explicit ShowHudOnLevelStart(engine::Ref<Framework::UI::CurrencyView> view)
      : currencyView(std::move(view)) {}

  engine::Ref<Framework::UI::CurrencyView> currencyView;

  /// Activates the coin view's object (its first activation wakes it).
  void Handle() override;
};

}  // namespace CurrencyViewHideShow
