#pragma once
// MovableCharacter: a path agent that moves its own rigid body: straight to a MoveNode at
// `linearMovementSpeed`, in one jump to a JumpNode at `jumpSpeed` and `jumpPower` high. The body
// is kinematic while the agent is idle; a walk started by RunPath makes it dynamic until the
// walk ends, unless `preserveRigidbody` leaves its kinematic state alone for good.
//
// A character without a rigid body on its object is an authoring error, logged at wake-up with
// its place in the scene; nodes then leave it where it is.

#include "engine/core/ref.h"
#include "engine/physics/rigidbody.h"
#include "game/pathing/path_agent.h"

namespace Pathing {

class MovableCharacter : public PathAgent {
 public:
  /// Authored: units per second of moves to a MoveNode.
  float linearMovementSpeed = 1;
  /// Authored: never change the rigid body's kinematic state.
  bool preserveRigidbody = false;
  /// Authored: units per second (along the line) of jumps to a JumpNode.
  float jumpSpeed = 1;
  /// Authored: height of jumps.
  float jumpPower = 1;

  /// The rigid body on the character's own object (found at wake-up), or null.
  engine::Rigidbody* Body() const { return body_.Get(); }

  /// Finds the body and, unless `preserveRigidbody`, makes it kinematic.
  void Awake() override;

 protected:
  /// Unless `preserveRigidbody`, makes the body dynamic; then MoveStarted.
  void OnMoveStarted() override;
  /// Unless `preserveRigidbody`, makes the body kinematic; then MoveEnded.
  void OnMoveEnded() override;

 private:
  engine::Ref<engine::Rigidbody> body_;
};

}  // namespace Pathing
