#include "game/ui/hide_hud_on_tutor_complete.h"

#include "engine/core/scene_object.h"

namespace CurrencyViewHideShow {

// A view that is gone makes the hook throw (a dead reference), which ends the hook list's call
// as any failing hook does.
void HideHudOnTutorComplete::Handle() {
  currencyView->GetSceneObject().SetActive(false);
}

}  // namespace CurrencyViewHideShow
