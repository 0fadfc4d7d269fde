#pragma once
// PathAsComponent: a path placed in the level as a component of its own, so that several agents
// (through their `pathAsComponent`) and authored calls can name it.

#include "engine/core/component.h"
#include "game/pathing/path.h"

namespace Pathing {

class PathAsComponent : public engine::Behaviour {
 public:
  /// Authored: the path.
  Path path;
};

}  // namespace Pathing
