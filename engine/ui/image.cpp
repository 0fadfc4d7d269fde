/*
 * Computes which part of an image's rectangle a partial fill covers.
 */
#include "engine/ui/image.h"

#include <algorithm>

namespace engine {

void Image::SetFillAmount(float amount) {
  fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

Rect Image::FilledRect(const Rect& rect) const {
  if (type != ImageType::Filled) return rect;
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  Rect out = rect;
  if (fillMethod == FillMethod::Horizontal) {
    out.width = rect.width * amount;
    // Moves the cut part to the far edge: x 10, width 200 and fill 0.25 give width 50 at x 160.
    if (fillOrigin == 1) out.x = rect.x + rect.width - out.width;
  } else if (fillMethod == FillMethod::Vertical) {
    out.height = rect.height * amount;
    if (fillOrigin == 1) out.y = rect.y + rect.height - out.height;
  }
  return out;
}

}  // namespace engine
