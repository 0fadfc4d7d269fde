#pragma once
// MoveNode: a waypoint reached in a straight line. A MovableCharacter's rigid body moves to the
// node's position at the agent's `linearMovementSpeed`, linearly, in physics steps.

#include "engine/tween/tween.h"
#include "game/pathing/node_behaviour.h"

namespace Pathing {

class MoveNode : public NodeBehaviour {
 public:
  /// Moves a MovableCharacter's body to where this node is now; other agents are ignored.
  void Interact(PathAgent* agent) override;
  /// Kills the movement in progress, if any, without completing it.
  void ForceStop() override;
  /// Stops the movement in progress.
  void OnDestroy() override;

  /// The movement in progress, or none.
  const engine::tween::Tween& t() const { return t_; }

 private:
  engine::tween::Tween t_;
};

}  // namespace Pathing
