#include "engine/spline/spline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/core/transform.h"

namespace engine {

namespace {

constexpr float kMinKnot = 1e-6f;

float Knot(const Vec3& from, const Vec3& to, float alpha) {
  return std::max(std::pow(glm::length(to - from), alpha), kMinKnot);
}

}  // namespace

void Spline::Awake() {
  Build();
}

void Spline::Rebuild() {
  Build();
  Rebuilt.Raise();
}

void Spline::SetPoints(std::vector<Vec3> newPoints) {
  points = std::move(newPoints);
  Rebuild();
}

int Spline::SegmentCount() const {
  const int n = static_cast<int>(points.size());
  if (n < 2) return 0;
  return closed ? n : n - 1;
}

void Spline::EnsureCurrent() const {
  if (!built_ || points.size() != builtPointCount_ || closed != builtClosed_ ||
      alpha != builtAlpha_ || std::max(1, samplesPerSegment) != builtSamplesPerSegment_) {
    Build();
    return;
  }
  // Only a change of this transform or one above it can move the points; only then is the
  // matrix compared.
  if (transform_ == nullptr || transform_->WorldChangedAt() <= seenPoseChanges_) return;
  seenPoseChanges_ = Transform::PoseChangeCount();
  if (transform_->LocalToWorldMatrix() != builtMatrix_) Build();
}

void Spline::Build() const {
  built_ = true;
  builtPointCount_ = points.size();
  builtClosed_ = closed;
  builtAlpha_ = alpha;
  builtSamplesPerSegment_ = std::max(1, samplesPerSegment);
  seenPoseChanges_ = Transform::PoseChangeCount();
  builtMatrix_ = transform_ != nullptr ? transform_->LocalToWorldMatrix() : Mat4(1.0f);
  up_ = transform_ != nullptr ? transform_->Up() : math::Up();

  std::vector<Vec3> world(points.size());
  for (size_t i = 0; i < points.size(); ++i) world[i] = Vec3(builtMatrix_ * Vec4(points[i], 1.0f));

  segments_.clear();
  samplePositions_.clear();
  sampleDistances_.clear();
  sampleInverseLength2_.clear();
  bounds_.clear();
  sampleError_ = 0.0f;
  if (world.empty()) return;
  if (world.size() == 1) {
    samplePositions_.push_back(world[0]);
    sampleDistances_.push_back(0.0f);
    return;
  }

  const int n = static_cast<int>(world.size());
  const int count = SegmentCount();
  const int spp = builtSamplesPerSegment_;
  segments_.reserve(static_cast<size_t>(count));
  for (int s = 0; s < count; ++s) {
    const Vec3 p1 = world[static_cast<size_t>(s)];
    const Vec3 p2 = world[static_cast<size_t>((s + 1) % n)];
    // The open ends continue the first and last chords, so the curve leaves them straight.
    const Vec3 p0 =
        (s > 0 || closed) ? world[static_cast<size_t>((s - 1 + n) % n)] : 2.0f * p1 - p2;
    const Vec3 p3 =
        (s + 2 < n || closed) ? world[static_cast<size_t>((s + 2) % n)] : 2.0f * p2 - p1;
    const float t01 = Knot(p0, p1, alpha);
    const float t12 = Knot(p1, p2, alpha);
    const float t23 = Knot(p2, p3, alpha);
    // Tangents of the non-uniform Catmull-Rom piece, scaled to the unit interval of u.
    const Vec3 m1 = p2 - p1 + t12 * ((p1 - p0) / t01 - (p2 - p0) / (t01 + t12));
    const Vec3 m2 = p2 - p1 + t12 * ((p3 - p2) / t23 - (p3 - p1) / (t12 + t23));
    Segment seg;
    seg.a = 2.0f * (p1 - p2) + m1 + m2;
    seg.b = -3.0f * (p1 - p2) - 2.0f * m1 - m2;
    seg.c = m1;
    seg.d = p1;
    segments_.push_back(seg);
  }

  const size_t sampleCount = static_cast<size_t>(count * spp + 1);
  samplePositions_.reserve(sampleCount);
  sampleDistances_.reserve(sampleCount);
  float distance = 0.0f;
  for (int s = 0; s < count; ++s) {
    for (int k = 0; k < spp; ++k) {
      const Vec3 p = segments_[static_cast<size_t>(s)].Position(static_cast<float>(k) /
                                                                static_cast<float>(spp));
      if (!samplePositions_.empty()) distance += glm::length(p - samplePositions_.back());
      samplePositions_.push_back(p);
      sampleDistances_.push_back(distance);
    }
  }
  const Vec3 last = segments_.back().Position(1.0f);
  distance += glm::length(last - samplePositions_.back());
  samplePositions_.push_back(last);
  sampleDistances_.push_back(distance);
  sampleInverseLength2_.resize(sampleCount - 1);
  for (size_t i = 0; i + 1 < sampleCount; ++i) {
    const Vec3 d = samplePositions_[i + 1] - samplePositions_[i];
    const float length2 = glm::dot(d, d);
    sampleInverseLength2_[i] = length2 > 0.0f ? 1.0f / length2 : 0.0f;
  }

  // Between two samples u0 and u1 = u0 + h the curve is within h^2 / 8 * max |p''| of the chord
  // (the error of linear interpolation); p'' = 6 a u + 2 b is linear in u, so its largest length
  // over the step is at one of the ends.
  const float h = 1.0f / static_cast<float>(spp);
  for (const Segment& seg : segments_) {
    for (int k = 0; k <= spp; ++k) {
      const Vec3 second = 6.0f * seg.a * (static_cast<float>(k) * h) + 2.0f * seg.b;
      sampleError_ = std::max(sampleError_, glm::length(second));
    }
  }
  sampleError_ *= 0.125f * h * h;

  bounds_.reserve(static_cast<size_t>(count));
  for (int s = 0; s < count; ++s) {
    const size_t first = static_cast<size_t>(s * spp);
    Vec3 lo = samplePositions_[first], hi = lo;
    for (size_t i = first; i <= first + static_cast<size_t>(spp); ++i) {
      lo = glm::min(lo, samplePositions_[i]);
      hi = glm::max(hi, samplePositions_[i]);
    }
    SegmentBounds b{(lo + hi) * 0.5f, 0.0f};
    for (size_t i = first; i <= first + static_cast<size_t>(spp); ++i)
      b.radius = std::max(b.radius, glm::length(samplePositions_[i] - b.center));
    bounds_.push_back(b);
  }
}

float Spline::GetLength() const {
  EnsureCurrent();
  return sampleDistances_.empty() ? 0.0f : sampleDistances_.back();
}

float Spline::NormalizePercent(float percent) const {
  if (!std::isfinite(percent)) return 0.0f;
  if (closed) {
    if (percent >= 0.0f && percent <= 1.0f) return percent;
    return percent - std::floor(percent);
  }
  return std::clamp(percent, 0.0f, 1.0f);
}

float Spline::DistanceToPercent(float distance) const {
  const float length = GetLength();
  return length > 0.0f ? NormalizePercent(distance / length) : 0.0f;
}

float Spline::PercentToDistance(float percent) const {
  return NormalizePercent(percent) * GetLength();
}

void Spline::Locate(float distance, int& sample, float& fraction) const {
  const int last = static_cast<int>(sampleDistances_.size()) - 1;
  distance = std::clamp(distance, 0.0f, sampleDistances_.back());
  auto it = std::upper_bound(sampleDistances_.begin(), sampleDistances_.end(), distance);
  sample = std::clamp(static_cast<int>(it - sampleDistances_.begin()) - 1, 0, last - 1);
  const float d0 = sampleDistances_[static_cast<size_t>(sample)];
  const float span = sampleDistances_[static_cast<size_t>(sample + 1)] - d0;
  fraction = span > 0.0f ? std::clamp((distance - d0) / span, 0.0f, 1.0f) : 0.0f;
}

SplineSample Spline::SampleAt(int sample, float fraction) const {
  const int spp = builtSamplesPerSegment_;
  const int s = std::min(sample / spp, static_cast<int>(segments_.size()) - 1);
  const float u = (static_cast<float>(sample - s * spp) + fraction) / static_cast<float>(spp);
  const Segment& seg = segments_[static_cast<size_t>(s)];
  SplineSample out;
  out.position = seg.Position(u);
  Vec3 forward = math::SafeNormalize(seg.Derivative(u));
  if (forward == Vec3(0.0f)) {
    // Coincident points stall the curve: fall back on the chord of the sample table.
    forward = math::SafeNormalize(samplePositions_[static_cast<size_t>(sample + 1)] -
                                  samplePositions_[static_cast<size_t>(sample)]);
  }
  if (forward == Vec3(0.0f)) forward = math::Forward();  // every point in one place
  out.forward = forward;
  out.rotation = math::LookRotation(forward, up_);
  return out;
}

SplineSample Spline::Degenerate(float percent) const {
  SplineSample out;
  out.percent = percent;
  if (!samplePositions_.empty()) {
    out.position = samplePositions_.front();
  } else if (transform_ != nullptr) {
    out.position = transform_->GetPosition();
  }
  if (transform_ != nullptr) {
    out.rotation = transform_->GetRotation();
    out.forward = transform_->Forward();
  }
  return out;
}

SplineSample Spline::Evaluate(float percent) const {
  EnsureCurrent();
  const float p = NormalizePercent(percent);
  if (samplePositions_.size() < 2) return Degenerate(p);
  int sample = 0;
  float fraction = 0.0f;
  Locate(p * sampleDistances_.back(), sample, fraction);
  SplineSample out = SampleAt(sample, fraction);
  out.percent = p;
  return out;
}

Vec3 Spline::EvaluatePosition(float percent) const {
  return Evaluate(percent).position;
}

SplineSample Spline::Project(const Vec3& point) const {
  EnsureCurrent();
  if (samplePositions_.size() < 2) return Degenerate(0.0f);
  const int spp = builtSamplesPerSegment_;
  const int count = static_cast<int>(segments_.size());
  const int steps = count * spp;

  // Squared distance to one step of the sample polyline, and where along it the nearest point is.
  auto stepDistance2 = [&](int i, float& t) {
    const Vec3& a = samplePositions_[static_cast<size_t>(i)];
    const Vec3 ab = samplePositions_[static_cast<size_t>(i + 1)] - a;
    t = std::clamp(glm::dot(point - a, ab) * sampleInverseLength2_[static_cast<size_t>(i)], 0.0f,
                   1.0f);
    const Vec3 d = a + ab * t - point;
    return glm::dot(d, d);
  };
  // Squared distance of step i, where i may run off either end of the table (wrapping on a closed
  // spline, and far away past the ends of an open one).
  auto anyStepDistance2 = [&](int i) {
    if (closed) i = (i + steps) % steps;
    if (i < 0 || i >= steps) return std::numeric_limits<float>::max();
    float t = 0.0f;
    return stepDistance2(i, t);
  };
  auto centerDistance2 = [&](int s) {
    const Vec3 d = point - bounds_[static_cast<size_t>(s)].center;
    return glm::dot(d, d);
  };

  // The coarse pass measures the steps of the segments it searches and keeps their squared
  // distances for the choice of the steps to refine (as many as fit here; beyond that the steps
  // are measured again).
  constexpr int kSearched = 16;
  constexpr int kKept = 256;
  std::array<int, kSearched> searched;
  std::array<float, kKept> kept;
  int searchedCount = 0;
  float best = std::numeric_limits<float>::max();
  int bestSample = 0;
  auto searchSegment = [&](int s) {
    const int slot = searchedCount++;
    float* keep = nullptr;
    if (slot < kSearched && (slot + 1) * spp <= kKept) {
      searched[static_cast<size_t>(slot)] = s;
      keep = kept.data() + slot * spp;
    }
    const int first = s * spp;
    for (int i = first; i < first + spp; ++i) {
      float t = 0.0f;
      const float d2 = stepDistance2(i, t);
      if (keep != nullptr) keep[i - first] = d2;
      if (d2 < best) {
        best = d2;
        bestSample = i;
      }
    }
  };

  // Search the segment whose centre is nearest first, then only the segments whose bounding
  // sphere reaches nearer than the best point so far, plus the margin within which steps are
  // refined below.
  const float margin = 2.0f * sampleError_;
  int first = 0;
  float firstDistance2 = std::numeric_limits<float>::max();
  for (int s = 0; s < count; ++s) {
    const float d2 = centerDistance2(s);
    if (d2 < firstDistance2) {
      firstDistance2 = d2;
      first = s;
    }
  }
  searchSegment(first);
  float bestDistance = std::sqrt(best);
  for (int s = 0; s < count; ++s) {
    if (s == first) continue;
    const float reach = bestDistance + margin + bounds_[static_cast<size_t>(s)].radius;
    if (centerDistance2(s) >= reach * reach) continue;
    const float before = best;
    searchSegment(s);
    if (best < before) bestDistance = std::sqrt(best);
  }

  // Refine on the curve itself around a nearest point of the sample polyline: a golden-section
  // search of the squared distance over the neighbouring sample steps, then Newton steps on its
  // derivative, each kept only when it brings the point nearer. The search runs in a parameter
  // g = segment + u that crosses from one segment into the next, where the nearest point often
  // lies when the polyline's nearest point is next to a control point.
  const float total = static_cast<float>(count);
  auto wrap = [&](float g) {
    if (closed) return g - total * std::floor(g / total);
    return std::clamp(g, 0.0f, total);
  };
  auto split = [&](float g, int& segment) {  // g is in 0..count here
    segment = std::min(static_cast<int>(g), count - 1);
    return g - static_cast<float>(segment);
  };
  auto distance2 = [&](float g) {
    int segment = 0;
    const float u = split(wrap(g), segment);
    const Vec3 d = segments_[static_cast<size_t>(segment)].Position(u) - point;
    return glm::dot(d, d);
  };
  const float step = 1.0f / static_cast<float>(spp);
  auto refine = [&](float g0, float& gBest, float& dBest) {
    constexpr float kGolden = 0.618034f;
    float lo = g0 - step, hi = g0 + step;
    if (!closed) {
      lo = std::max(0.0f, lo);
      hi = std::min(total, hi);
    }
    float x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
    float f1 = distance2(x1), f2 = distance2(x2);
    for (int iteration = 0; iteration < 16; ++iteration) {
      if (f1 < f2) {
        hi = x2;
        x2 = x1;
        f2 = f1;
        x1 = hi - kGolden * (hi - lo);
        f1 = distance2(x1);
      } else {
        lo = x1;
        x1 = x2;
        f1 = f2;
        x2 = lo + kGolden * (hi - lo);
        f2 = distance2(x2);
      }
    }
    gBest = wrap(g0);
    dBest = distance2(g0);
    if (const float g = wrap((lo + hi) * 0.5f), d = distance2(g); d < dBest) {
      gBest = g;
      dBest = d;
    }
    for (int iteration = 0; iteration < 2; ++iteration) {
      int segment = 0;
      const float u = split(gBest, segment);
      const Segment& seg = segments_[static_cast<size_t>(segment)];
      const Vec3 diff = seg.Position(u) - point;
      const Vec3 d1 = seg.Derivative(u);
      const Vec3 d2 = 6.0f * seg.a * u + 2.0f * seg.b;
      const float df = glm::dot(d1, d1) + glm::dot(diff, d2);
      if (df <= 0.0f) break;
      const float g = wrap(gBest - glm::dot(diff, d1) / df);
      const float d = distance2(g);
      if (d >= dBest) break;
      gBest = g;
      dBest = d;
    }
  };

  // The polyline's distances are off from the curve's by up to sampleError_, so where two parts
  // of the curve are about equally near, the nearest part of the polyline can belong to the
  // farther part of the curve. Every step whose distance is within twice that error of the best
  // may hold the nearest point of the curve; each local minimum among them is refined, and the
  // nearest refined point wins.
  const float reach = std::sqrt(best) + margin;
  const float reach2 = reach * reach;
  const bool allKept = searchedCount <= kSearched && searchedCount * spp <= kKept;
  float gBest = 0.0f;
  float dBest = std::numeric_limits<float>::max();
  for (int k = 0, end = allKept ? searchedCount : count; k < end; ++k) {
    const int s = allKept ? searched[static_cast<size_t>(k)] : k;
    if (!allKept) {
      const float segmentReach = reach + bounds_[static_cast<size_t>(s)].radius;
      if (centerDistance2(s) >= segmentReach * segmentReach) continue;
    }
    const int firstStep = s * spp;
    const float* keptSteps = allKept ? kept.data() + k * spp : nullptr;
    auto distanceOf = [&](int j) {  // j = -1 and j = spp are steps of the neighbouring segments
      if (keptSteps != nullptr && j >= 0 && j < spp) return keptSteps[j];
      return anyStepDistance2(firstStep + j);
    };
    for (int j = 0; j < spp; ++j) {
      const float d2 = distanceOf(j);
      if (d2 > reach2) continue;
      // A run of neighbouring steps is one part of the curve: refine it once, at its minimum.
      if (d2 > distanceOf(j - 1) || d2 >= distanceOf(j + 1)) continue;
      float t = 0.0f;
      stepDistance2(firstStep + j, t);
      float g = 0.0f, d = 0.0f;
      refine((static_cast<float>(firstStep + j) + t) * step, g, d);
      if (d < dBest) {
        gBest = g;
        dBest = d;
      }
    }
  }
  // Only a plateau of exactly equal distances all along a closed spline has no minimum to refine.
  if (dBest == std::numeric_limits<float>::max()) {
    float t = 0.0f;
    stepDistance2(bestSample, t);
    refine((static_cast<float>(bestSample) + t) * step, gBest, dBest);
  }

  // Map g back onto the length table exactly as Evaluate maps percent onto u.
  const float scaled = std::min(gBest * static_cast<float>(spp), static_cast<float>(count * spp));
  const int sample = std::clamp(static_cast<int>(std::floor(scaled)), 0, count * spp - 1);
  const float fraction = scaled - static_cast<float>(sample);
  SplineSample out = SampleAt(sample, fraction);
  const float d0 = sampleDistances_[static_cast<size_t>(sample)];
  const float d1 = sampleDistances_[static_cast<size_t>(sample + 1)];
  const float length = sampleDistances_.back();
  out.percent = length > 0.0f ? std::clamp((d0 + (d1 - d0) * fraction) / length, 0.0f, 1.0f) : 0.0f;
  return out;
}

}  // namespace engine
