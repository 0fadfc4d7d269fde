// Splines: evaluation by percent of length, projection, following the spline's transform.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/core/transform.h"
#include "engine/spline/spline.h"
#include "engine/spline/spline_projector.h"
#include "tests/support/engine_test.h"

namespace {

using engine::Vec3;

MATCHER_P2(Near3, expected, tolerance, "") {
  return glm::length(arg - expected) <= tolerance;
}

class SplineTest : public testing_support::EngineTest {
 protected:
  engine::Spline& MakeSpline(std::vector<Vec3> points, bool closed = false) {
    auto& spline = Create("spline").AddComponent<engine::Spline>();
    spline.closed = closed;
    spline.SetPoints(std::move(points));
    return spline;
  }

  // Dense brute force over the curve: the smallest distance from `p` to any evaluated point.
  static float NearestByScan(const engine::Spline& spline, const Vec3& p) {
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i <= 4000; ++i)
      best = std::min(best, glm::length(spline.EvaluatePosition(i / 4000.0f) - p));
    return best;
  }

  static std::vector<Vec3> Wiggle() {
    return {{0, 0, 0}, {3, 1, 4}, {-2, 0, 9}, {5, -1, 12}, {6, 2, 20}, {0, 0, 25}, {-4, 3, 22}};
  }
};

TEST_F(SplineTest, PercentIsAFractionOfTheLengthOnAStraightLine) {
  // Uneven spacing of the points must not show in the percent: it measures length.
  auto& spline = MakeSpline({{0, 0, 0}, {0, 0, 2}, {0, 0, 10}, {0, 0, 20}});
  EXPECT_NEAR(spline.GetLength(), 20.0f, 1e-3f);
  struct Case {
    float percent;
    Vec3 position;
  };
  for (const Case& c : {Case{0.0f, {0, 0, 0}}, Case{0.05f, {0, 0, 1}}, Case{0.25f, {0, 0, 5}},
                        Case{0.5f, {0, 0, 10}}, Case{0.9f, {0, 0, 18}}, Case{1.0f, {0, 0, 20}},
                        Case{-0.5f, {0, 0, 0}}, Case{1.5f, {0, 0, 20}}}) {
    const engine::SplineSample s = spline.Evaluate(c.percent);
    EXPECT_THAT(s.position, Near3(c.position, 0.02f)) << "percent " << c.percent;
    EXPECT_THAT(s.forward, Near3(Vec3(0, 0, 1), 1e-3f)) << "percent " << c.percent;
  }
}

TEST_F(SplineTest, CurvePassesThroughEveryPointAndFacesAlongIt) {
  auto& spline = MakeSpline(Wiggle());
  for (const Vec3& p : Wiggle()) {
    const engine::SplineSample s = spline.Project(p);
    EXPECT_THAT(s.position, Near3(p, 1e-3f));
    EXPECT_THAT(spline.Evaluate(s.percent).position, Near3(p, 1e-3f));
  }
  EXPECT_THAT(spline.EvaluatePosition(0.0f), Near3(Wiggle().front(), 1e-4f));
  EXPECT_THAT(spline.EvaluatePosition(1.0f), Near3(Wiggle().back(), 1e-4f));

  // The rotation turns +Z onto the direction of travel, which is where the curve goes next.
  for (float percent : {0.1f, 0.37f, 0.64f, 0.9f}) {
    const engine::SplineSample s = spline.Evaluate(percent);
    const Vec3 ahead = spline.EvaluatePosition(percent + 0.001f) - s.position;
    EXPECT_GT(glm::dot(glm::normalize(ahead), s.forward), 0.999f) << percent;
    EXPECT_THAT(s.rotation * engine::math::Forward(), Near3(s.forward, 1e-4f));
  }
}

TEST_F(SplineTest, ClosedSplineLoopsBackToItsFirstPoint) {
  std::vector<Vec3> circle;
  const float radius = 5.0f;
  for (int i = 0; i < 12; ++i) {
    const float a = static_cast<float>(i) / 12.0f * 2.0f * 3.14159265f;
    circle.push_back({radius * std::cos(a), 0, radius * std::sin(a)});
  }
  auto& spline = MakeSpline(circle, true);
  EXPECT_EQ(spline.SegmentCount(), 12);
  EXPECT_NEAR(spline.GetLength(), 2.0f * 3.14159265f * radius, 0.02f * radius);
  EXPECT_THAT(spline.EvaluatePosition(1.0f), Near3(circle[0], 1e-3f));
  EXPECT_THAT(spline.EvaluatePosition(1.25f), Near3(spline.EvaluatePosition(0.25f), 1e-3f));
  EXPECT_THAT(spline.EvaluatePosition(-0.25f), Near3(spline.EvaluatePosition(0.75f), 1e-3f));
  // Half way round a circle is the opposite point.
  EXPECT_THAT(spline.EvaluatePosition(0.5f), Near3(-circle[0], 0.05f));
  // No kink where the loop closes: the seam faces along the circle like every other point.
  EXPECT_THAT(spline.Evaluate(0.0f).forward, Near3(Vec3(0, 0, 1), 0.01f));
  EXPECT_THAT(spline.Evaluate(1.0f).forward, Near3(Vec3(0, 0, 1), 0.01f));

  // The same points open stop at the last point.
  spline.closed = false;
  EXPECT_EQ(spline.SegmentCount(), 11);
  EXPECT_THAT(spline.EvaluatePosition(1.0f), Near3(circle.back(), 1e-3f));
}

TEST_F(SplineTest, ProjectionFindsTheNearestPointOfTheCurve) {
  // A smooth wiggle, and a path of long and very short pieces whose bounding spheres overlap
  // and mislead a search that trusts the nearest sphere.
  const std::vector<std::vector<Vec3>> paths = {
      Wiggle(),
      {{0, 0, 0}, {40, 0, 0}, {40, 0, 1}, {41, 0, 1}, {41, 0, 30}, {0, 0, 30}, {0, 0, 2}}};
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-10.0f, 50.0f);
  for (const auto& path : paths) {
    auto& spline = MakeSpline(path);
    for (int i = 0; i < 150; ++i) {
      const Vec3 q(coordinate(random), coordinate(random) * 0.2f, coordinate(random));
      const engine::SplineSample s = spline.Project(q);
      const float scanned = NearestByScan(spline, q);
      EXPECT_LE(glm::length(s.position - q), scanned + 2e-4f) << q.x << "," << q.y << "," << q.z;
      // The percent leads back to the projected point.
      EXPECT_THAT(spline.Evaluate(s.percent).position, Near3(s.position, 2e-3f));
      EXPECT_GE(s.percent, 0.0f);
      EXPECT_LE(s.percent, 1.0f);
    }
  }
}

// A path that folds back on itself: for points between its first leg and the leg that returns,
// the nearest point jumps from one leg to the other, and near the jump both are about equally
// near. Across the jump, at several places along the legs, the projection must land on the
// nearer leg, not on the one whose sample polyline happens to pass nearer, however finely the
// curve is sampled.
TEST_F(SplineTest, ProjectionPicksTheNearerOfTwoAlmostEquallyNearLegs) {
  auto& spline = MakeSpline(
      {{0, 0, 0}, {0, 0, 6}, {2, 0, 8}, {2.5f, 0, 5}, {1.5f, 0, 2}, {3, 0, 0}, {4, 0, 3}});
  // Dense scan: the distance of the nearest evaluated point, and whether it is on the returning
  // leg (the first leg ends at the turn near percent 0.45).
  auto scan = [&](const Vec3& q, bool& returning) {
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i <= 2000; ++i) {
      const float percent = static_cast<float>(i) / 2000.0f;
      const float d = glm::length(spline.EvaluatePosition(percent) - q);
      if (d < best) {
        best = d;
        returning = percent > 0.45f;
      }
    }
    return best;
  };
  for (const int samples : {4, 16, 64}) {
    spline.samplesPerSegment = samples;
    for (const float z : {1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f, 5.0f}) {
      SCOPED_TRACE(testing::Message() << samples << " samples per segment, z " << z);
      // Where the jump is on a line across the legs at this z, by bisection on the scan.
      float near = 0.3f, far = 1.5f;
      bool returning = false;
      scan({near, 0.3f, z}, returning);
      ASSERT_FALSE(returning);
      scan({far, 0.3f, z}, returning);
      ASSERT_TRUE(returning);
      for (int i = 0; i < 20; ++i) {
        const float middle = 0.5f * (near + far);
        scan({middle, 0.3f, z}, returning);
        (returning ? far : near) = middle;
      }
      for (int step = -50; step <= 50; ++step) {
        const Vec3 q(near + 0.0001f * static_cast<float>(step), 0.3f, z);
        const engine::SplineSample s = spline.Project(q);
        EXPECT_LE(glm::length(s.position - q), scan(q, returning) + 1e-4f)
            << "x " << q.x << " at percent " << s.percent;
      }
    }
  }
}

TEST_F(SplineTest, ProjectionOntoALineIsTheFootOfThePerpendicular) {
  auto& spline = MakeSpline({{0, 0, 0}, {10, 0, 0}});
  const engine::SplineSample side = spline.Project({3, 4, 0});
  EXPECT_THAT(side.position, Near3(Vec3(3, 0, 0), 1e-3f));
  EXPECT_NEAR(side.percent, 0.3f, 1e-4f);
  EXPECT_THAT(side.rotation * engine::math::Forward(), Near3(Vec3(1, 0, 0), 1e-4f));
  // Beyond the ends the nearest point is the end.
  EXPECT_NEAR(spline.Project({-5, 1, 0}).percent, 0.0f, 1e-6f);
  EXPECT_NEAR(spline.Project({25, -1, 3}).percent, 1.0f, 1e-6f);
}

TEST_F(SplineTest, FollowsItsTransformAndParent) {
  auto& spline = MakeSpline({{0, 0, 0}, {0, 0, 10}});
  EXPECT_THAT(spline.EvaluatePosition(0.5f), Near3(Vec3(0, 0, 5), 1e-4f));
  auto& parent = Create("level");
  spline.GetTransform().SetParent(&parent.GetTransform());
  parent.GetTransform().SetPosition({100, 0, 0});
  parent.GetTransform().SetEulerAngles({0, 90, 0});  // +Z turns to +X
  EXPECT_THAT(spline.EvaluatePosition(0.5f), Near3(Vec3(105, 0, 0), 1e-3f));
  EXPECT_NEAR(spline.Project({103, 7, 0}).percent, 0.3f, 1e-4f);
  // Scale is part of the world length.
  parent.GetTransform().SetLocalScale({2, 2, 2});
  EXPECT_NEAR(spline.GetLength(), 20.0f, 1e-3f);
}

TEST_F(SplineTest, PointCountChangesRebuildOnTheirOwnAndRebuildTellsUsers) {
  auto& spline = MakeSpline({{0, 0, 0}, {0, 0, 10}});
  spline.points.push_back({0, 0, 20});
  EXPECT_NEAR(spline.GetLength(), 20.0f, 1e-3f);

  int rebuilt = 0;
  spline.Rebuilt.Subscribe([&] { ++rebuilt; });
  auto& projector = spline.GetSceneObject().AddComponent<engine::SplineProjector>();
  auto& walker = Create("walker");
  walker.GetTransform().SetPosition({1, 0, 5});
  projector.projectTarget = engine::Ref<engine::Transform>(&walker.GetTransform());
  projector.SetSpline(&spline);
  EXPECT_FALSE(projector.HasResult());
  EXPECT_NEAR(projector.Project().percent, 0.25f, 1e-4f);

  // A point moved in place needs Rebuild, which re-projects for the projector.
  spline.points[2] = {0, 0, 30};
  spline.Rebuild();
  EXPECT_EQ(rebuilt, 1);
  EXPECT_NEAR(projector.GetResult().percent, 5.0f / 30.0f, 1e-3f);
}

TEST_F(SplineTest, DegenerateSplinesAnswerWithoutFailing) {
  auto& empty = MakeSpline({});
  empty.GetTransform().SetPosition({1, 2, 3});
  EXPECT_EQ(empty.GetLength(), 0.0f);
  EXPECT_THAT(empty.EvaluatePosition(0.5f), Near3(Vec3(1, 2, 3), 1e-5f));
  EXPECT_THAT(empty.Project({9, 9, 9}).position, Near3(Vec3(1, 2, 3), 1e-5f));

  auto& single = MakeSpline({{4, 0, 0}});
  EXPECT_THAT(single.EvaluatePosition(0.7f), Near3(Vec3(4, 0, 0), 1e-5f));

  auto& doubled = MakeSpline({{0, 0, 0}, {0, 0, 0}, {0, 0, 5}, {0, 0, 5}, {0, 0, 10}});
  EXPECT_NEAR(doubled.GetLength(), 10.0f, 1e-3f);
  const engine::SplineSample s = doubled.Evaluate(0.0f);
  EXPECT_FALSE(std::isnan(s.position.x) || std::isnan(s.rotation.w));
  EXPECT_THAT(doubled.EvaluatePosition(0.75f), Near3(Vec3(0, 0, 7.5f), 0.05f));
}

}  // namespace
