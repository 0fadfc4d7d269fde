#pragma once
// AnimationEventListenerEx: connects an animation controller's object to a root listener.

namespace engine {
class AnimationController;
}
class AnimationEventListener;

class AnimationEventListenerEx {
 public:
  /// Attaches the listener on `controller`'s own scene object to `root`, adding a listener to
  /// that object first when it has none. `controller` must not sit on the root's own object
  /// (the root would be attached to itself).
  static void ConnectToEventListener(engine::AnimationController& controller,
                                     AnimationEventListener& root);
};
