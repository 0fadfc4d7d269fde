#pragma once
// ObjectPlaced: a process-wide event raised with an object when it, with everything under it,
// joins a scene (added as a root, adopted or parented into one) or when it gains a component
// while in a scene. Whoever follows the components of a scene collects these objects and walks
// just their subtrees, instead of walking the whole scene after every change of the hierarchy.
// Handlers run in the middle of the change: they note the object and look at it later. Main
// thread, like every change to a hierarchy.

#include "engine/core/event.h"

namespace engine {

class SceneObject;

Event<SceneObject&>& ObjectPlaced();

}  // namespace engine
