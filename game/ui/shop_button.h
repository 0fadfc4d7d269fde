#pragma once
// ShopButton: one offer of the shop. A locked button shows its price badge and, when pressed,
// asks to buy (Unlock); an unlocked one asks to equip (Click). Selected shows the outline and
// the tick of the equipped ability. The button reacts only through its events: the shop window
// decides.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/text.h"
#include "game/ui/skills_bank.h"
#include "game/weapons/weapon_ability.h"

namespace Ui {

class ShopButton : public engine::Behaviour {
 public:
  using WeaponAbility = Weapon::Ammo::WeaponAbility;

  /// Raised with `skill` when the button is pressed while unlocked.
  engine::Event<WeaponAbility> Click;
  /// Raised with `skill` when the button is pressed while locked.
  engine::Event<WeaponAbility> Unlock;

  /// Authored: the ability's picture, the price badge and label, the selection marks.
  engine::Ref<engine::Image> skillImage;
  engine::Ref<engine::SceneObject> rewIndicator;
  engine::Ref<engine::Text> cost;
  engine::Ref<engine::Outline> selectedOutline;
  engine::Ref<engine::SceneObject> selectedTickIcon;
  /// The ability offered.
  WeaponAbility skill = WeaponAbility::Default;
  bool locked = true;

  /// Takes the offer's ability, picture and price (plain decimal digits).
  void Init(const SkillsBank::SkillInfo& info);
  /// Locks or unlocks; locking also deselects; the price badge shows exactly while locked.
  void SetLock(bool value);
  bool Locked() const { return locked; }
  /// Whether the selection outline is enabled.
  bool Selected() const;
  /// Enables the outline and shows the tick, or the reverse.
  void SetSelected(bool selected);

  /// A press: Unlock while locked, Click otherwise.
  void OnClick();

  /// Connects the button of its own object and shows the fresh state: unselected, price badge
  /// on.
  void Awake() override;

 private:
  engine::Ref<engine::Button> button_;
};

}  // namespace Ui
