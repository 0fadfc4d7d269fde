#pragma once
// AutoInjectTarget: injects the components of its own scene object (not its children) at
// wake-up, each under its run-time type. For objects spawned after the scene pass and for
// objects that need their collaborators early. Scenario steps derive from it.

#include "engine/core/component.h"

namespace kantrel {

class AutoInjectTarget : public engine::Behaviour {
 public:
  /// Authored: inject on the container's worker (see Injector::InjectToCmpAsync) instead of at
  /// once. An Inject operation run this way must not rely on running before the end of the
  /// wake-up: it runs by the start of the next frame.
  bool async = false;

  /// Derived types that override Awake call this one first.
  void Awake() override;
};

}  // namespace kantrel
