/*
 * Turns a visit into a jump tween kept in t_; its completion raises NodeCompleted, which moves a
 * walking agent on.
 */
#include "game/pathing/jump_node.h"

#include "engine/core/transform.h"
#include "engine/tween/physics_tweens.h"
#include "game/pathing/movable_character.h"

namespace Pathing {

// The target position is read once, at the call. With 6 units to cover and a jumpSpeed of 3, the
// jump lasts 2 seconds.
void JumpNode::Interact(PathAgent* agent) {
  auto* character = dynamic_cast<MovableCharacter*>(agent);
  // A null agent ends here too, since dynamic_cast of null gives null.
  if (character == nullptr) return;
  engine::Rigidbody* body = character->Body();
  if (body == nullptr) return;
  // Linked to the node as well: the completion calls into it.
  t_ = engine::tween::BodyJump(*body, GetTransform().GetPosition(), character->jumpPower, 1,
                               character->jumpSpeed)
           .SetSpeedBased()
           .SetEase(engine::tween::Ease::Linear)
           .SetLink(*this)
           .OnComplete([this] { Complete(); });
}

void JumpNode::ForceStop() {
  if (t_.IsActive()) t_.Kill(false);
}

void JumpNode::OnDestroy() {
  ForceStop();
}

}  // namespace Pathing
