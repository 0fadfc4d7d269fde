/*
 * Builds the event on first call; later callers share that instance.
 */
#include "engine/core/object_placed.h"

namespace engine {

Event<SceneObject&>& ObjectPlaced() {
  static Event<SceneObject&> placed;
  return placed;
}

}  // namespace engine
