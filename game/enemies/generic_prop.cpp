/*
 * Toggles two scene objects oppositely; neither reference is checked before use.
 */
#include "game/enemies/generic_prop.h"

namespace Enemy {

void GenericProp::Awake() {
  broken->SetActive(false);
  normal->SetActive(true);
}

void GenericProp::Hit() {
  broken->SetActive(true);
  normal->SetActive(false);
}

}  // namespace Enemy
