#pragma once
// PathAgent: something that walks a path node by node. For each node it asks the node to bring
// it there (Interact) and waits for the node's NodeCompleted before going on to the next; after
// the last node it ends (OnMoveEnded) or, on a looping path, starts over at the first.
//
// Starting: with `autoPlay` at its first frame, by Play, or by RunPath with a new path. Only
// RunPath counts as a start that others hear of (OnMoveStarted, then MoveStarted); an ended walk
// is always heard of (OnMoveEnded, then MoveEnded). Starting again while a node is in progress
// stops that node and forgets it first, so the old movement can neither finish the new walk's
// node nor advance it twice.
//
// Authoring errors stop the walk with one error naming the agent's place in the scene: a looping
// path without a node, or a node entry that is unset or gone.

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/pathing/node_behaviour.h"
#include "game/pathing/path.h"
#include "game/pathing/path_as_component.h"

namespace Pathing {

class PathAgent : public engine::Behaviour {
 public:
  /// Authored: where the path comes from at the first frame when `path` is unset.
  engine::Ref<PathAsComponent> pathAsComponent;
  /// Authored, or given by RunPath; unset means nothing to walk.
  std::optional<Path> path;
  /// Authored: start walking at the first frame.
  bool autoPlay = false;

  /// Raised by OnMoveStarted (RunPath).
  engine::Event<> MoveStarted;
  /// Raised by OnMoveEnded, when a path that does not loop has been walked to its end.
  engine::Event<> MoveEnded;

  /// Takes the path of `pathAsComponent` if `path` is unset, then starts with `autoPlay`.
  void Start() override;
  /// Stops listening to the node in progress and disables the component.
  void OnDestroy() override;

  /// Walks `path` from its first node, if it is set. MoveStarted is not raised.
  void Play();
  /// Stops the node in progress (nothing when none was visited yet). The agent then waits there
  /// until Play or RunPath starts it again.
  void ForceStop();
  /// OnMoveStarted, then keeps `newPath` and, if it is set, walks it from its first node.
  void RunPath(std::optional<Path> newPath);

  /// Index of the node being visited: -1 before the first, the node count once ended.
  int currentIndex() const { return currentIndex_; }
  /// The node being visited, or none.
  NodeBehaviour* lastNode() const { return lastNode_.Get(); }

 protected:
  /// Raises MoveStarted.
  virtual void OnMoveStarted();
  /// Raises MoveEnded.
  virtual void OnMoveEnded();
  /// "Root/Child/Agent": where the agent sits in its scene, for authoring errors.
  std::string PlaceInScene() const;

 private:
  void WalkFromStart();
  void StepToNextNode();
  void OnNodeCompleted();
  void StopListening();

  int currentIndex_ = -1;
  engine::Ref<NodeBehaviour> lastNode_;
  /// The node whose NodeCompleted this agent listens to, if any.
  engine::Ref<NodeBehaviour> listenedNode_;
};

}  // namespace Pathing
