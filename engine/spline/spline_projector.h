#pragma once
// SplineProjector: finds the point of a spline nearest to an object (its own unless
// `projectTarget` is set), with that point's position, rotation and percent. Projection is on
// demand; a rebuild of the spline projects again when there is a result to keep current.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/spline/spline.h"

namespace engine {

class SplineProjector : public Behaviour {
 public:
  Ref<Spline> spline;
  /// The object to project; empty projects the projector's own object.
  Ref<Transform> projectTarget;

  /// Gives the projector a spline (null drops it) and forgets the last result.
  void SetSpline(Spline* newSpline);
  Spline* GetSpline() const { return spline.Get(); }

  /// Projects the target's current position now and keeps the result. Without a spline the
  /// result is the target's own pose at percent 0.
  const SplineSample& Project();
  /// Projects any world point without touching the kept result.
  SplineSample ProjectPoint(const Vec3& worldPoint) const;

  /// The result of the latest Project().
  const SplineSample& GetResult() const { return result_; }
  bool HasResult() const { return hasResult_; }

 private:
  void SyncSpline();
  void OnSplineRebuilt();

  Ref<Spline> attachedRef_;
  Subscription rebuiltSubscription_;
  SplineSample result_;
  bool hasResult_ = false;
};

}  // namespace engine
