/*
 * Swaps a whole object for its pieces: Awake sets up the intact state, and Hit reverses it and
 * plays the explosion.
 */
#include "game/enemies/barrel_prop.h"

#include "engine/core/transform.h"

namespace Enemy {

void BarrelProp::Awake() {
  for (const auto& part : brokenParts) part->GetSceneObject().SetActive(false);
  normal->SetActive(true);
}

void BarrelProp::Hit() {
  for (const auto& part : brokenParts) BlowPieceAway(*part);
  normal->SetActive(false);
  explosionFx->Play(true);
}

}  // namespace Enemy
