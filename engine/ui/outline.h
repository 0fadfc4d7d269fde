#pragma once
// Outline: draws an outline around the graphic on the same object (enabled or not, e.g. to mark
// a selected button).

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Outline : public Behaviour {
 public:
  Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  /// Offset of the outline copies in canvas pixels.
  Vec2 effectDistance{1.0f, -1.0f};
  /// Multiply the outline's alpha by the graphic's alpha.
  bool useGraphicAlpha = true;
};

}  // namespace engine
