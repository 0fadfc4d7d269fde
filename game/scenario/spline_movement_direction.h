#pragma once

#include <cstdint>

namespace Misc {

/// Which way a movement step runs the player along its spline: toward its end or its beginning.
enum class SplineMovementDirection : std::int32_t { Forward = 0, Backward = 1 };

}  // namespace Misc
