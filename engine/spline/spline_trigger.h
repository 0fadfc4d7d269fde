#pragma once
// SplineTrigger: an authored point along a spline that fires its callback list when a follower
// that fires triggers passes it in an allowed direction.

#include <string>

#include "engine/core/callback_list.h"

namespace engine {

/// The travel directions in which a trigger fires.
enum class SplineTriggerDirection { Forward = 0, Backward = 1, Both = 2 };

struct SplineTrigger {
  std::string name;
  bool enabled = true;
  /// Position along the spline as a fraction of its length, 0..1.
  float percent = 0.0f;
  SplineTriggerDirection direction = SplineTriggerDirection::Both;
  CallbackList onCross;

  /// Whether a pass travelling forward (`forward`) or backward fires this trigger.
  bool FiresWhen(bool forward) const {
    if (!enabled) return false;
    if (direction == SplineTriggerDirection::Both) return true;
    return forward == (direction == SplineTriggerDirection::Forward);
  }
};

}  // namespace engine
