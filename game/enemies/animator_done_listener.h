#pragma once
// AnimatorDoneListener: turns an animation event placed at the end of an authored animation
// state into the StateDone event.

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace Misc {

class AnimatorDoneListener : public engine::Behaviour {
 public:
  engine::Event<> StateDone;

  /// The animation event's receiver: raises StateDone.
  void Done() { StateDone.Raise(); }
};

}  // namespace Misc
