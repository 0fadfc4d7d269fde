/*
 * Relays events up a chain of listeners: the parent's own receivers are subscribed to the child's
 * events, so a relayed event is raised just like a local one.
 */
#include "game/player/animation_event_listener.h"

#include <algorithm>

void AnimationEventListener::Attach(AnimationEventListener* other) {
  if (other == nullptr) return;
  const engine::Ref<AnimationEventListener> ref(other);
  if (std::find(children_.begin(), children_.end(), ref) != children_.end()) return;
  children_.push_back(ref);
  other->Shot.Subscribe(this, &AnimationEventListener::Anim_Shot);
  // The bool receiver is used because the child has already turned the clip's integer into a bool.
  other->SlowmoSwitch.Subscribe(this, &AnimationEventListener::_Anim_Slowmo);
}

void AnimationEventListener::Anim_Shot() {
  Shot.Raise();
}

void AnimationEventListener::Anim_Slowmo(int v) {
  SlowmoSwitch.Raise(v == 1);
}

void AnimationEventListener::_Anim_Slowmo(bool v) {
  SlowmoSwitch.Raise(v);
}
