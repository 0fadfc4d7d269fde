#pragma once
// EventSystem: delivers taps to the UI. Taps are queued from outside (tests, the headless runner,
// the desktop front end) and dispatched in the engine's Input phase, so a tap reaches its
// handlers before that frame's updates; several taps of one frame are dispatched in queue order.
//
// Dispatch of a tap at a screen point (pixels from the bottom-left corner): after the layout
// pass, the top-most element under the point that takes clicks (see UiSystem::Raycast) is hit;
// the tap goes to every active, enabled IPointerClickHandler on the hit object, or, if it has
// none, on its nearest ancestor that has one. A tap that hits nothing, or whose hit object has no
// handler above it, is dropped. An exception from a handler is logged and the dispatch goes on.

#include <vector>

#include "engine/core/math.h"
#include "engine/runtime/engine.h"

namespace engine {

class Graphic;
class SceneObject;

class EventSystem : public EngineSystem {
 public:
  explicit EventSystem(Engine& engine);
  ~EventSystem() override;

  /// The event system of the current engine (created on first use).
  static EventSystem& Current();

  /// Queues a tap for the next Input phase.
  void QueueTap(const Vec2& screenPoint);
  int PendingTapCount() const { return static_cast<int>(pending_.size()); }
  /// The taps queued for the next Input phase, in queue order (what a recorder writes down).
  const std::vector<Vec2>& PendingTaps() const { return pending_; }

  /// Dispatches a tap now (the Input phase calls this for every queued tap). Returns the object
  /// whose handlers received it, or null when it reached no handler.
  SceneObject* DispatchTap(const Vec2& screenPoint);
  /// The object whose handlers a tap at `screenPoint` would reach with the UI as it is laid out
  /// now, or null; nothing is dispatched. Lets an automated player check where its tap will land.
  SceneObject* TapReceiver(const Vec2& screenPoint) const;
  /// The object whose handlers a tap that hits `graphic` reaches: the graphic's object or its
  /// nearest ancestor with an active, enabled click handler; null for none (or no graphic).
  static SceneObject* ReceiverOf(const Graphic* hit);

  void RunPhase(Phase phase) override;

 private:
  Engine& engine_;
  std::vector<Vec2> pending_;
};

}  // namespace engine
