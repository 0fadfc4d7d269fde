#pragma once
// AnimationEvent: at `time` seconds into its clip, calls every method registered under
// `function` on the components of the controller's own scene object (a message through the
// type registry), with `arg` when one is given.

#include <string>

#include "engine/animation/animation_event_arg.h"

namespace engine {

struct AnimationEvent {
  /// Seconds from the start of the clip (0..length).
  float time = 0;
  /// The registered method name of the receivers.
  std::string function;
  AnimationEventArg arg;
};

}  // namespace engine
