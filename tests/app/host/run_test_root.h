#pragma once
// RunTestRoot: the composition root of the content under tests/app/content, registered in the
// module "Tests.Run" of the test host program. It binds what the game's composition root binds,
// in the same order (shop window as the skin selector, save data loaded from the store, end
// screens, levels map, tutorial screen, tap handler, weapon, tutorial overlay, settings and
// consent windows, the game loop's hooks, character, level loader, lobby, completion handler,
// camera rig); pieces a test scene leaves out are skipped.

#include "engine/core/ref.h"
#include "game/injection/base_injector_setup.h"
#include "game/level_flow/levels.h"

namespace app_test {

class RunTestRoot : public kantrel::BaseInjectorSetup {
 public:
  /// Authored: the level catalogue.
  engine::Ref<Velmora::Leveling::Levels> levels;

 protected:
  void BuildSetup() override;
};

/// Registers RunTestRoot (once per process).
void RegisterRunTestTypes();

}  // namespace app_test
