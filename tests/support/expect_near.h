#pragma once
// Comparisons of vectors with a tolerance: per axis (ExpectNear) or by distance (Near3).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/math.h"

namespace testing_support {

inline void ExpectNear(const engine::Vec3& actual, const engine::Vec3& expected,
                       float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// Matches a vector within `tolerance` of `expected` (by distance).
MATCHER_P2(Near3, expected, tolerance, "") {
  return glm::length(arg - expected) <= tolerance;
}

}  // namespace testing_support
