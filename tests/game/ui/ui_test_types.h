#pragma once
// Test-only types of the UI tests, registered once per process in the module "Tests.UI": a
// composition root that makes the save sections as the game does and binds what the HUD and the
// shop are injected with.

#include <memory>

#include "game/injection/base_injector_setup.h"
#include "game/level_flow/progress_holder.h"
#include "game/player_data/abilities_holder.h"
#include "game/player_data/currency_holder.h"
#include "game/player_data/player.h"

namespace game_ui_test {

inline constexpr const char* kTestModule = "Tests.UI";

/// Builds the save sections (loading the stored document) and binds the abilities holder, the
/// wallet, the progress holder and the scene's settings window. The sections of the last build
/// are kept in `Last()`.
class TestUiRoot : public kantrel::BaseInjectorSetup {
 public:
  struct Sections {
    std::shared_ptr<Velmora::Player::Player> player;
    std::shared_ptr<Velmora::Leveling::ProgressHolder> progress;
    std::shared_ptr<Velmora::CurrencyHolder::CurrencyHolder> wallet;
    std::shared_ptr<AbilitiesHolder> abilities;
  };
  static Sections& Last();

 protected:
  void BuildSetup() override;
};

void RegisterUiTestTypes();

}  // namespace game_ui_test
