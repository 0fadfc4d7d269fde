#include "frontend/screen_mapping.h"

#include <algorithm>

namespace frontend {

engine::Vec2 ScreenMapping::FromWindow(float x, float y) const {
  const float sx = static_cast<float>(drawableWidth) / static_cast<float>(std::max(1, windowWidth));
  const float sy =
      static_cast<float>(drawableHeight) / static_cast<float>(std::max(1, windowHeight));
  // The centre of the pixel under the pointer, so that a click on the last row or column still
  // lies inside the screen.
  return {(x + 0.5f) * sx, static_cast<float>(drawableHeight) - (y + 0.5f) * sy};
}

engine::Vec2 ScreenMapping::FromTouch(float x, float y) const {
  x = std::clamp(x, 0.0f, 1.0f);
  y = std::clamp(y, 0.0f, 1.0f);
  return {x * static_cast<float>(drawableWidth), (1.0f - y) * static_cast<float>(drawableHeight)};
}

}  // namespace frontend
