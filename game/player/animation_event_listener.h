#pragma once
// AnimationEventListener: one place to hear the animation events of an actor. A listener sits on
// each scene object that carries an animation controller and receives that controller's clip
// events by method name; listeners chain into a root listener, which raises again everything
// that reaches any listener attached to it (directly or through other listeners).

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

class AnimationEventListener : public engine::Behaviour {
 public:
  /// A clip's shot moment.
  engine::Event<> Shot;
  /// Slow motion switched: true turns it on.
  engine::Event<bool> SlowmoSwitch;

  /// Makes this listener raise the events of `other` again. A listener already attached is
  /// left as it is, so its events are relayed once. Never attach a listener to itself or into
  /// a ring: its events would raise themselves without end.
  void Attach(AnimationEventListener* other);

  /// Clip event receivers, called by name on the controller's object.
  void Anim_Shot();
  /// Slow motion on for exactly 1, off for any other value.
  void Anim_Slowmo(int v);
  void _Anim_Slowmo(bool v);

  /// The listeners attached so far, in order of attachment.
  const std::vector<engine::Ref<AnimationEventListener>>& Children() const { return children_; }

 private:
  std::vector<engine::Ref<AnimationEventListener>> children_;
};
