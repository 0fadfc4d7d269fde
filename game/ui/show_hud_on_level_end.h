#pragma once
// ShowHudOnLevelEnd: the level-end hook that shows the coin counter again, won or lost.

#include "engine/core/ref.h"
#include "game/level_flow/i_level_end_handler.h"
#include "game/ui/currency_view.h"

namespace CurrencyViewHideShow {

class ShowHudOnLevelEnd : public GameLoopHandlers::ILevelEndHandler {
 public:
  explicit ShowHudOnLevelEnd(engine::Ref<Framework::UI::CurrencyView> view)
      : currencyView(std::move(view)) {}

  engine::Ref<Framework::UI::CurrencyView> currencyView;

  /// Activates the coin view's object, whatever the result.
  void Handle(const LevelCompletionHandler::LevelFinishResult& result) override;
};

}  // namespace CurrencyViewHideShow
