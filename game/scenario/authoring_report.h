#pragma once
// AuthoringReport: how a step reports a gap in its authored content. Each problem is logged as
// an error the first time it is met, naming the step's type and its object's place in the
// hierarchy:
//
//   Step 'Level/Fight/Shoot' (CustomScenarioSteps.EnemyGroupShootingStep) has no ...
//
// Later meetings of the same problem log nothing, so a step played again or every frame does not
// flood the log.

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace ScenarioEngine {

class AuthoringReport {
 public:
  /// Logs "Step '<path>' (<type>) <problem>" unless this problem was reported already.
  void Once(const engine::Component& step, const std::string& problem);

 private:
  std::vector<std::string> reported_;
};

}  // namespace ScenarioEngine
