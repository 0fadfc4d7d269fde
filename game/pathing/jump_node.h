#pragma once
// JumpNode: a waypoint reached by one jump. A MovableCharacter's rigid body jumps to the node's
// position, `jumpPower` units high, at `jumpSpeed` units per second along the line from its
// start, linearly, in physics steps.

#include "engine/tween/tween.h"
#include "game/pathing/node_behaviour.h"

namespace Pathing {

class JumpNode : public NodeBehaviour {
 public:
  /// Makes a MovableCharacter's body jump to where this node is now; other agents are ignored.
  void Interact(PathAgent* agent) override;
  /// Kills the jump in progress, if any, without completing it: the body stays where it is.
  void ForceStop() override;
  /// Stops the jump in progress.
  void OnDestroy() override;

  /// The jump in progress, or none.
  const engine::tween::Tween& t() const { return t_; }

 private:
  engine::tween::Tween t_;
};

}  // namespace Pathing
