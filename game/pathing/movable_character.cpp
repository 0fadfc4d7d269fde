/*
 * Switches the body's kinematic state around a walk and then hands on to PathAgent, which raises
 * the events.
 */
#include "game/pathing/movable_character.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace Pathing {

void MovableCharacter::Awake() {
  body_ = GetComponent<engine::Rigidbody>();
  engine::Rigidbody* body = body_.Get();
  if (body == nullptr) {
    engine::Log::Error(
        "Movable character " + PlaceInScene() + " has no rigid body; path nodes cannot move it",
        this);
    return;
  }
  // Play and autoPlay do not pass through OnMoveStarted, so they leave the body in the state it
  // has.
  if (!preserveRigidbody) body->SetKinematic(true);
}

void MovableCharacter::OnMoveStarted() {
  if (engine::Rigidbody* body = body_.Get(); body != nullptr && !preserveRigidbody)
    body->SetKinematic(false);
  PathAgent::OnMoveStarted();
}

void MovableCharacter::OnMoveEnded() {
  // Done before the base call: a MoveEnded listener may call RunPath, which makes the body dynamic
  // again, and a later switch would undo that.
  if (engine::Rigidbody* body = body_.Get(); body != nullptr && !preserveRigidbody)
    body->SetKinematic(true);
  PathAgent::OnMoveEnded();
}

}  // namespace Pathing
