#include "game/ui/show_hud_on_level_start.h"

#include "engine/core/scene_object.h"

namespace CurrencyViewHideShow {

// A view that is gone makes the hook throw (a dead reference), which ends the hook list's call
// as any failing hook does.
void ShowHudOnLevelStart::Handle() {
  currencyView->GetSceneObject().SetActive(true);
}

}  // namespace CurrencyViewHideShow
