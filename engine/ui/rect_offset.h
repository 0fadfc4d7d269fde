#pragma once
// RectOffset: inner margins of a rectangle, in canvas pixels.

namespace engine {

struct RectOffset {
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;
  bool operator==(const RectOffset&) const = default;
};

}  // namespace engine
