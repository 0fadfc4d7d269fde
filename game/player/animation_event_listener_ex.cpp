/*
 * Makes sure a controller's object has a listener and chains it to the root.
 */
#include "game/player/animation_event_listener_ex.h"

#include "engine/animation/animation_controller.h"
#include "engine/core/scene_object.h"
#include "game/player/animation_event_listener.h"

void AnimationEventListenerEx::ConnectToEventListener(engine::AnimationController& controller,
                                                      AnimationEventListener& root) {
  engine::SceneObject& object = controller.GetSceneObject();
  auto* listener = object.GetComponent<AnimationEventListener>();
  // Reusing a listener makes a repeated connection harmless: Attach finds it among the root's
  // children and returns.
  if (listener == nullptr) listener = &object.AddComponent<AnimationEventListener>();
  root.Attach(listener);
}
