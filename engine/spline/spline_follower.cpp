/*
 * Carries an object along a spline by keeping a percent and writing the matching pose to its
 * transform. Update turns speed into a distance, and Advance spends it in passes that stop at the
 * target or at an end: triggers fire first, then the end event, then the follower stops, wraps or
 * turns. Callbacks may re-enter, so Restart and Attach bump generation_, and a pass that finds it
 * changed after a callback returns without writing percent_ or the pose over the new placing.
 */
#include "engine/spline/spline_follower.h"

#include <algorithm>
#include <vector>

#include "engine/core/transform.h"
#include "engine/runtime/time.h"

namespace engine {

namespace {

// Bounds the laps of one update on a looping spline (a tiny spline at a huge speed).
constexpr int kMaxWraps = 64;

}  // namespace

void SplineFollower::Start() {
  SyncSpline();
}

void SplineFollower::Update() {
  if (!follow) return;
  Advance(followSpeed * Time::DeltaTime());
}

void SplineFollower::SetSpline(Spline* newSpline) {
  Attach(newSpline);
}

void SplineFollower::SyncSpline() {
  // Attach leaves both references equal, so this does nothing until the field is written again.
  if (spline == attachedRef_) return;
  Attach(spline.Get());
}

void SplineFollower::Attach(Spline* newSpline) {
  if (Spline* old = attachedRef_.Get()) old->Rebuilt.Unsubscribe(rebuiltSubscription_);
  rebuiltSubscription_ = {};
  attachedRef_ = Ref<Spline>(newSpline);
  spline = attachedRef_;
  // Bumped ahead of the null check, so dropping the spline inside a callback ends the running pass
  // too.
  ++generation_;
  endNotified_ = beginNotified_ = false;
  if (newSpline == nullptr) return;
  rebuiltSubscription_ = newSpline->Rebuilt.Subscribe(this, &SplineFollower::OnSplineRebuilt);
  percent_ = newSpline->NormalizePercent(startPercent);
  ApplyPose(TravelsForward(0.0f));
}

void SplineFollower::Restart(float percent) {
  SyncSpline();
  ++generation_;
  endNotified_ = beginNotified_ = false;
  Spline* s = attachedRef_.Get();
  if (s == nullptr) {
    percent_ = std::clamp(percent, 0.0f, 1.0f);
    return;
  }
  percent_ = s->NormalizePercent(percent);
  ApplyPose(TravelsForward(0.0f));
}

void SplineFollower::SetDirection(int value) {
  direction = value == 1 ? SplineDirection::Backward : SplineDirection::Forward;
}

SplineSample SplineFollower::GetResult() const {
  if (Spline* s = attachedRef_.Get()) return s->Evaluate(percent_);
  SplineSample out;
  out.percent = percent_;
  return out;
}

void SplineFollower::OnSplineRebuilt() {
  Spline* s = attachedRef_.Get();
  if (s == nullptr) return;
  // The percent is kept, not the distance: a follower at 0.5 stays halfway along even if the
  // length changed.
  percent_ = s->NormalizePercent(percent_);
  ApplyPose(TravelsForward(0.0f));
}

bool SplineFollower::TravelsForward(float signedDistance) const {
  // A zero distance has no sign, so placing falls back on the settings: speed -2 with Forward
  // gives backward.
  if (signedDistance != 0.0f) return signedDistance > 0.0f;
  const bool backward = direction == SplineDirection::Backward;
  return followSpeed < 0.0f ? backward : !backward;
}

void SplineFollower::ApplyPose(bool travellingForward) {
  Spline* s = attachedRef_.Get();
  if (s == nullptr) return;
  const SplineSample sample = s->Evaluate(percent_);
  Transform& t = GetTransform();
  if (!turnAlongTravel) {
    t.SetPosition(sample.position);
    return;
  }
  Quat rotation = sample.rotation;
  // Multiplied on the right, the half turn happens in the sample's own frame, so the object faces
  // back but keeps the sample's up.
  if (!travellingForward) rotation = rotation * math::AngleAxis(180.0f, math::Up());
  t.SetPositionAndRotation(sample.position, rotation);
}

bool SplineFollower::FireTriggers(Spline& s, float from, float to, bool forward, bool includeFrom) {
  if (!fireTriggers || s.triggers.empty()) return true;
  std::vector<int> crossed;
  for (size_t i = 0; i < s.triggers.size(); ++i) {
    const SplineTrigger& trigger = s.triggers[i];
    if (!trigger.FiresWhen(forward)) continue;
    const float p = trigger.percent;
    const bool inside = forward ? ((includeFrom ? p >= from : p > from) && p <= to)
                                : ((includeFrom ? p <= from : p < from) && p >= to);
    if (inside) crossed.push_back(static_cast<int>(i));
  }
  if (crossed.empty()) return true;
  // Indices were collected in list order, and the stable sort keeps that order for triggers
  // sharing a percent.
  std::stable_sort(crossed.begin(), crossed.end(), [&](int a, int b) {
    const float pa = s.triggers[static_cast<size_t>(a)].percent;
    const float pb = s.triggers[static_cast<size_t>(b)].percent;
    return forward ? pa < pb : pa > pb;
  });
  const unsigned generation = generation_;
  for (int index : crossed) {
    // A callback may edit the trigger list; a trigger that is no longer there is not fired.
    if (static_cast<size_t>(index) >= s.triggers.size()) break;
    // The callback reads the trigger's own percent from GetPercent(), not the start of the pass;
    // Advance sets the final value afterwards.
    percent_ = s.NormalizePercent(s.triggers[static_cast<size_t>(index)].percent);
    s.triggers[static_cast<size_t>(index)].onCross.Invoke();
    if (generation_ != generation) return false;
  }
  return true;
}

bool SplineFollower::ReachEnd(bool atEnd) {
  bool& notified = atEnd ? endNotified_ : beginNotified_;
  if (notified) return true;
  // Set before raising, so a handler that calls Advance does not raise the event again, and flags
  // cleared by a handler's Restart stay cleared.
  notified = true;
  const unsigned generation = generation_;
  if (atEnd) {
    EndReached.Raise();
  } else {
    BeginReached.Raise();
  }
  return generation_ == generation;
}

void SplineFollower::Advance(float distance) {
  SyncSpline();
  Spline* s = attachedRef_.Get();
  if (s == nullptr) return;
  const float signedDistance = direction == SplineDirection::Backward ? -distance : distance;
  bool forward = TravelsForward(signedDistance);
  const float length = s->GetLength();
  // A spline of no length leaves nothing to travel, which also avoids dividing by zero.
  float remaining = length > 0.0f ? std::abs(signedDistance) / length : 0.0f;
  bool includeFrom = false;
  for (int wraps = 0; wraps <= kMaxWraps; ++wraps) {
    const float target = forward ? percent_ + remaining : percent_ - remaining;
    // Strict comparison: landing exactly on 1 or 0 counts as an arrival.
    if (forward ? target < 1.0f : target > 0.0f) {
      if (!FireTriggers(*s, percent_, target, forward, includeFrom)) return;
      percent_ = target;
      break;
    }
    const float edge = forward ? 1.0f : 0.0f;
    // What is left beyond the end: from 0.9 with 0.25 to go, target is 1.15 and 0.15 remains. Loop
    // then ends at 0.15, PingPong at 0.85.
    remaining = forward ? target - 1.0f : -target;
    if (!FireTriggers(*s, percent_, edge, forward, includeFrom)) return;
    percent_ = edge;
    // Handlers of the end events find the follower standing at the end.
    ApplyPose(forward);
    if (!ReachEnd(forward)) return;
    if (remaining <= 0.0f || wrapMode == SplineWrapMode::Clamp) break;
    if (wrapMode == SplineWrapMode::Loop) {
      percent_ = forward ? 0.0f : 1.0f;
      // Cleared so that the next lap's arrival at this end raises its event again.
      if (forward) {
        endNotified_ = false;
      } else {
        beginNotified_ = false;
      }
      includeFrom = true;  // the far end is a new start: a trigger right there is passed now
    } else {
      forward = !forward;
      direction = forward ? SplineDirection::Forward : SplineDirection::Backward;
      // A negative speed travels against direction, so the opposite value is stored; otherwise the
      // next update would head back into the end.
      if (followSpeed < 0.0f)
        direction = forward ? SplineDirection::Backward : SplineDirection::Forward;
      includeFrom = false;
    }
  }
  ApplyPose(forward);
  // Leaving an end re-arms its event; a follower waiting there keeps the flag and stays silent.
  if (percent_ < 1.0f) endNotified_ = false;
  if (percent_ > 0.0f) beginNotified_ = false;
}

}  // namespace engine
