/*
 * Drives a walk by callbacks: StepToNextNode starts a node and subscribes to its completion, and
 * OnNodeCompleted unsubscribes and steps again. Start, Play and RunPath all enter through
 * WalkFromStart. lastNode_ is the node visited last and listenedNode_ the open subscription; after
 * the final node completes, only lastNode_ is still set.
 */
#include "game/pathing/path_agent.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace Pathing {

void PathAgent::Start() {
  // This copies the path, so later changes to the component's path do not reach the agent.
  if (!path && pathAsComponent) path = pathAsComponent->path;
  if (autoPlay && path) WalkFromStart();
}

void PathAgent::OnDestroy() {
  StopListening();
  SetEnabled(false);
}

void PathAgent::Play() {
  if (path) WalkFromStart();
}

void PathAgent::ForceStop() {
  if (NodeBehaviour* node = lastNode_.Get()) node->ForceStop();
}

void PathAgent::RunPath(std::optional<Path> newPath) {
  // Runs before the path is replaced, so MoveStarted listeners still see the previous one.
  OnMoveStarted();
  path = std::move(newPath);
  if (path) WalkFromStart();
}

void PathAgent::OnMoveStarted() {
  MoveStarted.Raise();
}

void PathAgent::OnMoveEnded() {
  MoveEnded.Raise();
}

std::string PathAgent::PlaceInScene() const {
  std::string place = GetSceneObject().GetName();
  for (const engine::SceneObject* o = GetSceneObject().Parent(); o != nullptr; o = o->Parent())
    place = o->GetName() + "/" + place;
  return place;
}

void PathAgent::WalkFromStart() {
  // A node still in progress (a walk started again, or one that was force-stopped) would
  // otherwise complete into the new walk, or be listened to twice when it comes round again.
  if (NodeBehaviour* node = listenedNode_.Get()) {
    StopListening();
    node->ForceStop();
  }
  // StepToNextNode increments before it reads, so -1 leads to node 0.
  currentIndex_ = -1;
  StepToNextNode();
}

void PathAgent::StepToNextNode() {
  if (!path) return;
  ++currentIndex_;
  const int count = static_cast<int>(path->nodes.size());
  // With 3 nodes the fourth step makes the index 3: a plain path ends with it left at 3, a looping
  // one wraps to 0.
  if (currentIndex_ >= count) {
    if (!path->loop) {
      OnMoveEnded();
      return;
    }
    currentIndex_ = 0;
    if (count == 0) {
      currentIndex_ = -1;
      lastNode_.Reset();
      engine::Log::Error("Path agent " + PlaceInScene() +
                             ": its looping path has no node; the agent does not move",
                         this);
      return;
    }
  }
  NodeBehaviour* node = path->nodes[static_cast<size_t>(currentIndex_)].Get();
  lastNode_ = node;
  if (node == nullptr) {
    engine::Log::Error("Path agent " + PlaceInScene() + ": node " + std::to_string(currentIndex_) +
                           " of its path is unset or gone; the agent stops there",
                       this);
    return;
  }
  node->Interact(this);
  listenedNode_ = node;
  node->NodeCompleted.Subscribe(this, &PathAgent::OnNodeCompleted);
}

void PathAgent::OnNodeCompleted() {
  // Must precede the step: a looping path of one node subscribes to the same node again, and
  // unsubscribing afterwards would remove that.
  StopListening();
  StepToNextNode();
}

void PathAgent::StopListening() {
  if (NodeBehaviour* node = listenedNode_.Get())
    node->NodeCompleted.Unsubscribe(this, &PathAgent::OnNodeCompleted);
  listenedNode_.Reset();
}

}  // namespace Pathing
