#pragma once
// ShopWindow: the shop of weapon abilities and the scene's skin selector. A panel slides up from
// below the screen when the open button is pressed (the button shows in the lobby only) and
// back down through the close button. At wake-up it spawns one ShopButton per catalogue offer,
// locked unless the player owns the ability, the equipped one selected.
//
// Pressing a locked button buys the ability when the wallet holds its price: the coins are spent,
// the ability is owned and its button unlocked, but nothing is equipped; price and ability are
// one save of the whole document, so no save ever holds the one without the other. A purchase the
// wallet cannot pay (or an offer with a negative price, which would pay the player for buying)
// changes nothing and saves nothing. Pressing an unlocked button equips its ability: only that
// button is selected, the abilities holder stores the choice and AbilityChange announces it (also
// when it was equipped already).

#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/rect_transform.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "game/level_flow/i_level_start_handler.h"
#include "game/level_flow/i_level_tutor_complete_handler.h"
#include "game/player_data/abilities_holder.h"
#include "game/player_data/currency_holder.h"
#include "game/ui/shop_button.h"
#include "game/ui/skills_bank.h"
#include "game/weapons/skin_selector.h"
#include "game/weapons/weapon_ability.h"

namespace Ui {

class ShopWindow : public engine::Behaviour, public Misc::ISkinSelector {
 public:
  using WeaponAbility = Weapon::Ammo::WeaponAbility;

  /// Distance in canvas pixels of the panel's edge from its anchor, hidden below and shown.
  static constexpr float kPanelMargin = 25.0f;
  /// Seconds of one slide of the panel.
  static constexpr float kSlideSeconds = 0.4f;

  /// The tutorial-complete hook that hides the shop's open button once the level starts.
  class HideButtonOnStart : public GameLoopHandlers::ILevelTutorCompleteHandler {
   public:
    explicit HideButtonOnStart(engine::Ref<ShopWindow> window) : self(std::move(window)) {}
    engine::Ref<ShopWindow> self;
    /// Deactivates the open button's object.
    void Handle() override;
  };
  /// The level-start hook that shows the shop's open button in the lobby.
  class ShowButtonInLobby : public GameLoopHandlers::ILevelStartHandler {
   public:
    explicit ShowButtonInLobby(engine::Ref<ShopWindow> window) : self(std::move(window)) {}
    engine::Ref<ShopWindow> self;
    /// Activates the open button's object.
    void Handle() override;
  };

  // ---- authored ----------------------------------------------------------------------------
  /// The sliding panel.
  engine::Ref<engine::RectTransform> shopPanel;
  /// Closes the panel; shown only while it is open.
  engine::Ref<engine::Button> closeButton;
  /// Opens the panel.
  engine::Ref<engine::Button> openButton;
  /// One offer button, copied per offer.
  engine::Ref<ShopButton> skillButtonTemplate;
  /// Where the offer buttons go: each copy is placed just before the root's last child, which
  /// stays last.
  engine::Ref<engine::Transform> skillButtonsRoot;
  /// The catalogue.
  engine::Ref<SkillsBank> skillsBank;

  /// The selector's event: raised with the ability just equipped.
  engine::Event<WeaponAbility>& AbilityChange() override { return abilityChange_; }

  void Inject(std::shared_ptr<AbilitiesHolder> skillsHolder,
              std::shared_ptr<Velmora::CurrencyHolder::CurrencyHolder> wallet);

  /// A new hook for this window at every call.
  std::shared_ptr<HideButtonOnStart> HideButtonHandler() {
    return std::make_shared<HideButtonOnStart>(this);
  }
  std::shared_ptr<ShowButtonInLobby> ShowButtonHandler() {
    return std::make_shared<ShowButtonInLobby>(this);
  }

  // ---- button handlers ---------------------------------------------------------------------
  /// Slides the panel up and shows the close button.
  void OpenOnClick();
  /// Slides the panel down and hides the close button.
  void OnCloseButtonClick();
  /// Equips an owned ability whose button is unlocked; ignores anything else.
  void OnEquipRequest(WeaponAbility skill);
  /// Buys `skill` when it is on offer and the wallet holds its price, then unlocks its button.
  void OnUnlockRequest(WeaponAbility skill);
  /// A purchase as one player action: `cost` coins spent and `skill` owned, in one save.
  static void Buy(Velmora::CurrencyHolder::CurrencyHolder& wallet, AbilitiesHolder& abilities,
                  WeaponAbility skill, std::int32_t cost);
  /// Slides the panel from where it is to its shown (true) or hidden height.
  void SlideVisibility(bool state);

  /// The spawned buttons by ability.
  const std::map<WeaponAbility, engine::Ref<ShopButton>>& Buttons() const { return buttons_; }
  /// The panel's anchored heights: x hidden, y shown (known from the first frame on).
  engine::Vec2 PanelPos() const { return panelPos_; }
  bool IsSliding() const { return slideTween_.IsActive(); }

  /// Builds the offer buttons (after the scene's injection) and wires the two panel buttons.
  void Awake() override;
  /// Measures the laid-out panel and puts it below its anchor, hidden.
  void Start() override;
  void OnDestroy() override;

 private:
  ShopButton* ButtonFor(WeaponAbility skill) const;

  engine::Event<WeaponAbility> abilityChange_;
  std::shared_ptr<AbilitiesHolder> skillsHolder_;
  std::shared_ptr<Velmora::CurrencyHolder::CurrencyHolder> wallet_;
  std::map<WeaponAbility, engine::Ref<ShopButton>> buttons_;
  engine::tween::Tween slideTween_;
  engine::Vec2 panelPos_{0.0f, 0.0f};
};

}  // namespace Ui
