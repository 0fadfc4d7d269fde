#pragma once
// SoftMaskable: how an element interacts with up to four soft-mask layers above it: for each
// layer, whether the element is visible through that mask. A front end that draws soft masks reads
// these flags; the event system does not (masks do not change which element takes a tap). By
// default an element shows through the first layer's mask only.

#include "engine/core/component.h"

namespace engine {

class SoftMaskable : public Behaviour {
 public:
  static constexpr int kLayerCount = 4;

  bool visibleLayer1 = true;
  bool visibleLayer2 = false;
  bool visibleLayer3 = false;
  bool visibleLayer4 = false;

  /// Sets all four layers at once, in order.
  void SetMaskInteraction(bool layer1, bool layer2, bool layer3, bool layer4);
  /// Layer 0..3; false for any other index.
  bool IsVisibleInLayer(int layer) const;
  void SetVisibleInLayer(int layer, bool visible);
};

}  // namespace engine
