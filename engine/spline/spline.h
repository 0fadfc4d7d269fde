#pragma once
// Spline: a Catmull-Rom curve through authored points, open or closed, evaluated by percent of
// its length. Points are in the spline object's local space; every query answers in world space.
//
// The curve is sampled into a table (`samplesPerSegment` samples between two points); percent
// maps to distance along the sampled curve, so a percent step of d / GetLength() covers d world
// units. Evaluate and Project use the same mapping, so Evaluate(Project(p).percent) lands on
// Project(p).position.
//
// Samples follow the spline's transform: a query after the object (or a parent) moved rebuilds
// them first, and so does a query after the number of points, `closed`, `alpha` or
// `samplesPerSegment` changed. Moving a point in place from code needs a call to Rebuild(), which
// also tells the spline's users (followers, projectors) through `Rebuilt`.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/spline/spline_sample.h"
#include "engine/spline/spline_trigger.h"

namespace engine {

class Spline : public Component {
 public:
  /// Control points in local space; the curve passes through every one of them.
  std::vector<Vec3> points;
  /// A closed spline runs from the last point back to the first; percent 1 meets percent 0.
  bool closed = false;
  /// Knot parametrisation: 0 uniform, 0.5 centripetal (no cusps or loops inside a segment),
  /// 1 chordal.
  float alpha = 0.5f;
  /// Samples of the length table between two neighbouring points (at least 1).
  int samplesPerSegment = 16;
  std::vector<SplineTrigger> triggers;

  /// Raised after every Rebuild() (not after the automatic refresh that follows a move).
  Event<> Rebuilt;

  void Awake() override;

  /// Re-samples the curve now and raises `Rebuilt`.
  void Rebuild();
  /// Replaces the points and rebuilds.
  void SetPoints(std::vector<Vec3> newPoints);

  /// The point at `percent` (clamped to 0..1 on an open spline, wrapped on a closed one).
  SplineSample Evaluate(float percent) const;
  Vec3 EvaluatePosition(float percent) const;
  /// The point of the curve nearest to `worldPoint`, with its rotation and percent.
  SplineSample Project(const Vec3& worldPoint) const;

  /// Length in world units.
  float GetLength() const;
  /// Number of curve pieces between points: points - 1 when open, points when closed.
  int SegmentCount() const;
  /// Percent of the point `distance` world units from the beginning.
  float DistanceToPercent(float distance) const;
  float PercentToDistance(float percent) const;
  /// Percent wrapped (closed) or clamped (open) into 0..1.
  float NormalizePercent(float percent) const;

 private:
  // One curve piece as a cubic in u in 0..1: p(u) = ((a u + b) u + c) u + d, in world space.
  struct Segment {
    Vec3 a, b, c, d;
    Vec3 Position(float u) const { return ((a * u + b) * u + c) * u + d; }
    Vec3 Derivative(float u) const { return (3.0f * a * u + 2.0f * b) * u + c; }
  };
  // Bounding sphere of one segment's samples, to skip far segments while projecting.
  struct SegmentBounds {
    Vec3 center;
    float radius;
  };

  void EnsureCurrent() const;
  void Build() const;
  // Sample index and fraction within it of a distance along the spline.
  void Locate(float distance, int& sample, float& fraction) const;
  SplineSample SampleAt(int sample, float fraction) const;
  SplineSample Degenerate(float percent) const;

  mutable std::vector<Segment> segments_;
  mutable std::vector<Vec3> samplePositions_;
  mutable std::vector<float> sampleDistances_;
  // 1 / squared length of each sample step (0 for a step of no length), for projection.
  mutable std::vector<float> sampleInverseLength2_;
  mutable std::vector<SegmentBounds> bounds_;
  // Bound on how far the curve strays from the sample polyline (the coarse pass of projection
  // measures distances to the polyline, so they are off by at most this much).
  mutable float sampleError_ = 0.0f;
  mutable Vec3 up_{0.0f, 1.0f, 0.0f};
  mutable Mat4 builtMatrix_{1.0f};
  mutable unsigned long long seenPoseChanges_ = 0;
  mutable bool built_ = false;
  // Settings the samples were built from; a change of any of them rebuilds at the next query.
  mutable size_t builtPointCount_ = 0;
  mutable bool builtClosed_ = false;
  mutable float builtAlpha_ = 0.5f;
  mutable int builtSamplesPerSegment_ = 1;
};

}  // namespace engine
