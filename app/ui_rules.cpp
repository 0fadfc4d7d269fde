// UI: the magazine strip slides by its rectangular transform.

#include <vector>

#include "app/authoring_rules.h"
#include "engine/core/rect_transform.h"
#include "game/ui/weapon_mag_indicator.h"

namespace app {
namespace {

void CheckMagIndicators(AuthoringCheck& check) {
  using Ui::WeaponBulletIndicator::WeaponMagIndicator;
  for (const WeaponMagIndicator* strip : check.Components<WeaponMagIndicator>())
    if (dynamic_cast<const engine::RectTransform*>(&strip->GetTransform()) == nullptr)
      check.Error(*strip, "",
                  "the magazine indicator slides by its own rectangular transform: its object "
                  "needs \"rect\": true");
}

}  // namespace

void AddUiRules(std::vector<AuthoringRule>& rules) {
  rules.push_back({"mag-indicator-rect",
                   "the magazine indicator's object has a rectangular transform",
                   CheckMagIndicators});
}

}  // namespace app
