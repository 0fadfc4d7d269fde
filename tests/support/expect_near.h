#pragma once
// Component-wise comparison of vectors with a tolerance, reported per axis.

#include <gtest/gtest.h>

#include "engine/core/math.h"

namespace testing_support {

inline void ExpectNear(const engine::Vec3& actual, const engine::Vec3& expected,
                       float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace testing_support
