/*
 * Keeps the nearest spline point for a target and refreshes it when the spline is rebuilt. Project
 * first syncs the subscription with the public field, then stores its result, which the rebuild
 * handler recomputes only if one exists.
 */
#include "engine/spline/spline_projector.h"

namespace engine {

void SplineProjector::SetSpline(Spline* newSpline) {
  spline = Ref<Spline>(newSpline);
  SyncSpline();
}

void SplineProjector::SyncSpline() {
  if (spline == attachedRef_) return;
  if (Spline* old = attachedRef_.Get()) old->Rebuilt.Unsubscribe(rebuiltSubscription_);
  rebuiltSubscription_ = {};
  attachedRef_ = spline;
  // A result from the previous spline is dropped, so rebuilds of the new one project nothing until
  // Project() is called.
  hasResult_ = false;
  result_ = SplineSample{};
  if (Spline* s = attachedRef_.Get())
    rebuiltSubscription_ = s->Rebuilt.Subscribe(this, &SplineProjector::OnSplineRebuilt);
}

SplineSample SplineProjector::ProjectPoint(const Vec3& worldPoint) const {
  // Reads the public field directly, since a const method cannot sync; a newly assigned spline
  // counts at once.
  if (Spline* s = spline.Get()) return s->Project(worldPoint);
  SplineSample out;
  out.position = worldPoint;
  return out;
}

const SplineSample& SplineProjector::Project() {
  SyncSpline();
  const Transform& target = projectTarget ? *projectTarget : GetTransform();
  if (Spline* s = attachedRef_.Get()) {
    result_ = s->Project(target.GetPosition());
  } else {
    result_ = SplineSample{};
    result_.position = target.GetPosition();
    result_.rotation = target.GetRotation();
    result_.forward = target.Forward();
  }
  hasResult_ = true;
  return result_;
}

void SplineProjector::OnSplineRebuilt() {
  if (hasResult_) Project();
}

}  // namespace engine
