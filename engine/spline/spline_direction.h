#pragma once

namespace engine {

/// Which way along a spline a follower travels: toward percent 1 or toward percent 0.
enum class SplineDirection { Forward = 0, Backward = 1 };

}  // namespace engine
