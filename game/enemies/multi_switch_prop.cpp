/*
 * Wake-up and breaking write opposite active states to the same looks and parts, while the
 * projectiles are already on and get launched at the hit.
 */
#include "game/enemies/multi_switch_prop.h"

#include "engine/core/transform.h"

namespace Enemy {

void MultiSwitchProp::Awake() {
  // Only these two looks are tested before use; breakFx and the list entries are dereferenced
  // directly.
  if (broken) broken->SetActive(false);
  if (normal) normal->SetActive(true);
  for (const auto& part : brokenEnableParts) part->SetActive(false);
  for (const auto& part : brokenDisableParts) part->SetActive(true);
  for (const auto& projectile : brokenExplosionProjectiles)
    projectile->GetSceneObject().SetActive(true);
}

void MultiSwitchProp::Hit() {
  if (broken) broken->SetActive(true);
  if (normal) normal->SetActive(false);
  breakFx->Play(true);
  for (const auto& part : brokenEnableParts) part->SetActive(true);
  for (const auto& part : brokenDisableParts) part->SetActive(false);
  for (const auto& projectile : brokenExplosionProjectiles) BlowPieceAway(*projectile);
}

}  // namespace Enemy
