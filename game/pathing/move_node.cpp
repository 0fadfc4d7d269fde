/*
 * Carries an agent's body to the node with a speed-based tween kept in t_, and reports the arrival
 * through NodeCompleted.
 */
#include "game/pathing/move_node.h"

#include "engine/core/transform.h"
#include "engine/tween/physics_tweens.h"
#include "game/pathing/movable_character.h"

namespace Pathing {

// Distance decides the duration: 10 units at a linearMovementSpeed of 4 take 2.5 seconds.
void MoveNode::Interact(PathAgent* agent) {
  auto* character = dynamic_cast<MovableCharacter*>(agent);
  if (character == nullptr) return;
  engine::Rigidbody* body = character->Body();
  if (body == nullptr) return;
  // Linked to the node as well: the completion calls into it.
  t_ = engine::tween::BodyMove(*body, GetTransform().GetPosition(), character->linearMovementSpeed)
           .SetSpeedBased()
           .SetEase(engine::tween::Ease::Linear)
           .SetLink(*this)
           .OnComplete([this] { Complete(); });
}

void MoveNode::ForceStop() {
  // Killing with false skips the completion callback, so NodeCompleted is not raised and the agent
  // does not step on.
  if (t_.IsActive()) t_.Kill(false);
}

void MoveNode::OnDestroy() {
  ForceStop();
}

}  // namespace Pathing
