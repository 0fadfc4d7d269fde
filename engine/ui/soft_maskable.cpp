/*
 * Maps layer numbers 0 to 3 onto four flags whose names count from 1.
 */
#include "engine/ui/soft_maskable.h"

namespace engine {

void SoftMaskable::SetMaskInteraction(bool layer1, bool layer2, bool layer3, bool layer4) {
  visibleLayer1 = layer1;
  visibleLayer2 = layer2;
  visibleLayer3 = layer3;
  visibleLayer4 = layer4;
}

bool SoftMaskable::IsVisibleInLayer(int layer) const {
  switch (layer) {
    case 0:
      return visibleLayer1;
    case 1:
      return visibleLayer2;
    case 2:
      return visibleLayer3;
    case 3:
      return visibleLayer4;
    // A mask with a layer outside 0..3 therefore hides the element.
    default:
      return false;
  }
}

void SoftMaskable::SetVisibleInLayer(int layer, bool visible) {
  switch (layer) {
    case 0:
      visibleLayer1 = visible;
      break;
    case 1:
      visibleLayer2 = visible;
      break;
    case 2:
      visibleLayer3 = visible;
      break;
    case 3:
      visibleLayer4 = visible;
      break;
    // Other indices are ignored and leave the four flags as they were.
    default:
      break;
  }
}

}  // namespace engine
