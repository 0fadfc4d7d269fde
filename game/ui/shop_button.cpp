/*
 * Keeps the lock and selection of one offer and turns a press into one of two events, chosen by
 * the lock at that moment. ShopWindow calls Init, SetLock and SetSelected in that order; locking
 * clears the selection, so it has to come before selecting.
 */
#include "game/ui/shop_button.h"

#include <string>

#include "engine/core/scene_object.h"

namespace Ui {

void ShopButton::Awake() {
  button_ = GetComponent<engine::Button>();
  if (engine::Button* button = button_.Get()) button->AddListener(*this, [this] { OnClick(); });
  SetSelected(false);
  // Agrees with the default of locked, which is true, until SetLock is called.
  if (engine::SceneObject* badge = rewIndicator.Get()) badge->SetActive(true);
}

void ShopButton::Init(const SkillsBank::SkillInfo& info) {
  skill = info.skill;
  if (engine::Image* image = skillImage.Get()) image->SetSprite(info.buttonSprite);
  if (engine::Text* label = cost.Get()) label->SetText(std::to_string(info.cost));
}

void ShopButton::SetLock(bool value) {
  locked = value;
  if (locked) SetSelected(false);
  if (engine::SceneObject* badge = rewIndicator.Get()) badge->SetActive(locked);
}

bool ShopButton::Selected() const {
  const engine::Outline* outline = selectedOutline.Get();
  // The outline itself holds the selection, so a button without one reports false.
  return outline != nullptr && outline->IsEnabled();
}

void ShopButton::SetSelected(bool selected) {
  if (engine::Outline* outline = selectedOutline.Get()) outline->SetEnabled(selected);
  if (engine::SceneObject* tick = selectedTickIcon.Get()) tick->SetActive(selected);
}

void ShopButton::OnClick() {
  if (locked)
    Unlock.Raise(skill);
  else
    Click.Raise(skill);
}

}  // namespace Ui
