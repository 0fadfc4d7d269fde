/*
 * Runs the ability shop: spawns a button per offer, slides the panel, and turns button events into
 * purchases and equips. Injection has to come before Awake, which reads the player's abilities to
 * set each button's state. Start then measures the panel, giving SlideVisibility its two heights.
 * Ownership and coins live in the injected holders, while buttons_ only finds the button to
 * redraw.
 */
#include "game/ui/shop_window.h"

#include "engine/assets/instantiate.h"
#include "engine/core/scene_object.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/canvas.h"
#include "game/player_data/player.h"

namespace Ui {

void ShopWindow::Inject(std::shared_ptr<AbilitiesHolder> skillsHolder,
                        std::shared_ptr<Velmora::CurrencyHolder::CurrencyHolder> wallet) {
  skillsHolder_ = std::move(skillsHolder);
  wallet_ = std::move(wallet);
}

void ShopWindow::Awake() {
  if (engine::Button* open = openButton.Get()) open->AddListener(*this, [this] { OpenOnClick(); });

  const ShopButton* buttonTemplate = skillButtonTemplate.Get();
  engine::Transform* root = skillButtonsRoot.Get();
  if (skillsBank && buttonTemplate != nullptr) {
    for (const auto& [ability, info] : skillsBank->GetSkills()) {
      ShopButton& button = engine::Instantiate(*buttonTemplate, root);
      button.Init(info);
      // Without an abilities holder every offer starts locked and none is selected.
      button.SetLock(skillsHolder_ == nullptr || !skillsHolder_->HasSkill(ability));
      button.SetSelected(skillsHolder_ != nullptr && ability == skillsHolder_->CurrentSkill());
      button.Unlock.Subscribe(this, &ShopWindow::OnUnlockRequest);
      button.Click.Subscribe(this, &ShopWindow::OnEquipRequest);
      // In front of the root's last authored child, which stays last.
      engine::Transform& t = button.GetTransform();
      // With one authored child, the first copy arrives at index 1 and moves to 0, the second goes
      // from 2 to 1, so the offers keep the catalogue's order.
      t.SetSiblingIndex(t.GetSiblingIndex() - 1);
      buttons_[ability] = &button;
    }
  }

  if (engine::Button* close = closeButton.Get()) {
    close->AddListener(*this, [this] { OnCloseButtonClick(); });
    close->GetSceneObject().SetActive(false);
  }
}

void ShopWindow::Start() {
  // Forces the layout now; otherwise the height read below might not be final.
  engine::Canvas::ForceUpdateCanvases();
  engine::RectTransform* panel = shopPanel.Get();
  if (panel == nullptr) return;
  const float height = panel->GetLocalRect().height;
  // A panel 400 high gets -425 as its hidden height and 25 as its shown one.
  panelPos_ = {-kPanelMargin - height, kPanelMargin};
  panel->SetAnchoredPosition({panel->GetAnchoredPosition().x, panelPos_.x});
}

void ShopWindow::OnDestroy() {
  slideTween_.Kill();
}

void ShopWindow::SlideVisibility(bool state) {
  // Ends the running slide first, so two tweens never pull the panel towards different heights.
  if (slideTween_.IsSet()) slideTween_.Kill();
  slideTween_.Reset();
  engine::RectTransform* panel = shopPanel.Get();
  if (panel == nullptr) return;
  engine::tween::Tween slide =
      engine::tween::AnchorPosY(*panel, state ? panelPos_.y : panelPos_.x, kSlideSeconds);
  // Either end of the slide forgets it, unless a newer slide has replaced it by then.
  auto forget = [this, slide] {
    // The handle comparison matters when an old slide ends late: it must not clear the newer one.
    if (slideTween_ == slide) slideTween_.Reset();
  };
  slide.SetLink(*this).OnComplete(forget).OnKill(forget);
  slideTween_ = slide;
}

void ShopWindow::OpenOnClick() {
  SlideVisibility(true);
  if (engine::Button* close = closeButton.Get()) close->GetSceneObject().SetActive(true);
}

void ShopWindow::OnCloseButtonClick() {
  SlideVisibility(false);
  if (engine::Button* close = closeButton.Get()) close->GetSceneObject().SetActive(false);
}

ShopButton* ShopWindow::ButtonFor(WeaponAbility skill) const {
  auto found = buttons_.find(skill);
  return found == buttons_.end() ? nullptr : found->second.Get();
}

void ShopWindow::OnUnlockRequest(WeaponAbility skill) {
  if (skillsHolder_ == nullptr) return;
  // An ability already owned skips the payment and only has its button unlocked, so repeating the
  // request costs nothing.
  if (!skillsHolder_->HasSkill(skill)) {
    if (!skillsBank || wallet_ == nullptr) return;
    const SkillsBank::SkillMap offers = skillsBank->GetSkills();
    const SkillsBank::SkillInfo* offer = offers.Find(skill);
    if (offer == nullptr) return;  // not for sale
    const std::int32_t cost = offer->cost;
    // A wallet holding exactly the price can pay: 100 coins buy an offer of 100 and leave 0.
    if (cost < 0 || wallet_->Currency() < cost) return;
    Buy(*wallet_, *skillsHolder_, skill, cost);
  }
  if (ShopButton* button = ButtonFor(skill)) button->SetLock(false);
}

void ShopWindow::Buy(Velmora::CurrencyHolder::CurrencyHolder& wallet, AbilitiesHolder& abilities,
                     WeaponAbility skill, std::int32_t cost) {
  // Both changes run inside one AsOneSave call; moving either out would allow a save with the
  // coins gone and no ability, or the reverse.
  Velmora::Player::Player::AsOneSave([&] {
    wallet.AddCurrency(-cost);
    abilities.AddSkill(skill);
  });
}

void ShopWindow::OnEquipRequest(WeaponAbility skill) {
  if (skillsHolder_ == nullptr || !skillsHolder_->HasSkill(skill)) return;
  const ShopButton* chosen = ButtonFor(skill);
  // Ownership alone is not enough: an ability without a spawned button, or with one still locked,
  // is not equipped.
  if (chosen == nullptr || chosen->Locked()) return;
  for (const auto& [ability, ref] : buttons_)
    if (ShopButton* button = ref.Get()) button->SetSelected(ability == skill);
  // Stored before the event is raised, so a listener that asks the holder already sees the new
  // ability.
  skillsHolder_->SetCurrentSkill(skill);
  abilityChange_.Raise(skill);
}

void ShopWindow::HideButtonOnStart::Handle() {
  self->openButton->GetSceneObject().SetActive(false);
}

void ShopWindow::ShowButtonInLobby::Handle() {
  self->openButton->GetSceneObject().SetActive(true);
}

}  // namespace Ui
