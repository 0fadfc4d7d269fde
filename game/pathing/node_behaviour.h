#pragma once
// NodeBehaviour: a waypoint of a path. Each kind decides how an agent gets to it (a straight
// move, a jump) and raises NodeCompleted when the agent has arrived.

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace Pathing {

class PathAgent;

class NodeBehaviour : public engine::Behaviour {
 public:
  /// Raised when the movement that Interact started has arrived.
  engine::Event<> NodeCompleted;

  /// Starts bringing `agent` to this node. A kind that does not accept the agent (or a null
  /// agent) does nothing, and the node never completes for it.
  virtual void Interact(PathAgent* agent) = 0;
  /// Stops the movement in progress without completing it.
  virtual void ForceStop() = 0;

 protected:
  /// Raises NodeCompleted.
  void Complete() { NodeCompleted.Raise(); }
};

}  // namespace Pathing
