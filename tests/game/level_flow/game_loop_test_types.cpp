#include "tests/game/level_flow/game_loop_test_types.h"

#include <mutex>

#include "engine/reflect/type_registry.h"
#include "game/injection/injector.h"
#include "game/level_flow/game_loader.h"
#include "game/level_flow/lobby.h"
#include "game/player/cam_controller.h"
#include "game/scenario/tutorial.h"
#include "game/ui/currency_view.h"
#include "game/ui/hide_hud_on_tutor_complete.h"
#include "game/ui/level_fail_screen.h"
#include "game/ui/level_win_screen.h"
#include "game/ui/show_hud_on_level_end.h"
#include "game/ui/show_hud_on_level_start.h"
#include "game/ui/tutor_screen.h"
#include "game/weapons/tap_to_shoot_handler.h"

namespace game_loop_test {

namespace {

using kantrel::Injector;

template <class T>
T* First(const std::vector<T*>& found) {
  return found.empty() ? nullptr : found.front();
}

}  // namespace

std::vector<GameLoopRoot::Build>& GameLoopRoot::Builds() {
  static std::vector<Build> builds;
  return builds;
}

void GameLoopRoot::BuildSetup() {
  Build b;
  b.player = std::make_shared<Velmora::Player::Player>();
  Injector::Bind<Velmora::Player::Player>(b.player);
  b.abilities = std::make_shared<AbilitiesHolder>();
  if (!b.abilities->HasSkill(Weapon::Ammo::WeaponAbility::Default)) {
    b.abilities->AddSkill(Weapon::Ammo::WeaponAbility::Default);
    b.abilities->SetCurrentSkill(Weapon::Ammo::WeaponAbility::Default);
  }
  Injector::Bind<AbilitiesHolder>(b.abilities);
  b.progress = std::make_shared<Velmora::Leveling::ProgressHolder>(0, levels->TotalCount());
  Injector::Bind<Velmora::Leveling::ProgressHolder>(b.progress);
  b.wallet = std::make_shared<Velmora::CurrencyHolder::CurrencyHolder>();
  Injector::Bind<Velmora::CurrencyHolder::CurrencyHolder>(b.wallet);
  b.player->AddHolders({b.progress, b.wallet, b.abilities});

  Injector::Bind<Ui::LevelWinScreen>(GetInstancedComponents<Ui::LevelWinScreen>().at(0));
  Injector::Bind<Ui::LevelFailScreen>(GetInstancedComponents<Ui::LevelFailScreen>().at(0));
  Framework::UI::CurrencyView* coins = First(GetInstancedComponents<Framework::UI::CurrencyView>());
  Injector::Bind<Ui::TutorScreen>(GetInstancedComponents<Ui::TutorScreen>().at(0));
  Injector::Bind<TapToShootHandler>(GetInstancedComponents<TapToShootHandler>().at(0));
  Injector::Bind<Weapon::GenericWeapon>(GetInstancedComponents<Weapon::GenericWeapon>().at(0));
  if (Ui::Tutorial* tutorial = First(GetInstancedComponents<Ui::Tutorial>()))
    Injector::Bind<Ui::Tutorial>(tutorial);

  GameLoader& loop = *GetInstancedComponents<GameLoader>().at(0);
  if (coins != nullptr) {
    using namespace CurrencyViewHideShow;
    loop.LevelStartHandlers.push_back(std::make_shared<ShowHudOnLevelStart>(coins));
    loop.LevelTutorCompleteHandlers.push_back(std::make_shared<HideHudOnTutorComplete>(coins));
    loop.LevelEndHandlers.push_back(std::make_shared<ShowHudOnLevelEnd>(coins));
  }

  Injector::Bind<PlayerCharacter>(GetInstancedComponents<PlayerCharacter>().at(0));
  b.loader = std::make_shared<Velmora::Leveling::LevelLoader<GameLevel>>(levels, b.progress);
  Injector::Bind<Velmora::Leveling::LevelLoader<GameLevel>>(b.loader);
  Injector::Bind<Lobby>(GetInstancedComponents<Lobby>().at(0));
  b.handler = std::make_shared<LevelCompletionHandler>();
  Injector::Bind<LevelCompletionHandler>(b.handler);
  Injector::Bind<CamController>(GetInstancedComponents<CamController>().at(0));
  Builds().push_back(std::move(b));
}

void ShootPlayerStep::PlayInternal() {
  weapon->Fire(*actor_);
  Done();
}

void RegisterGameLoopTestTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto& registry = engine::TypeRegistry::Global();
    registry.SetModule(kTestModule);
    registry.Component<GameLoopRoot>("Tests.GameLoop.GameLoopRoot")
        .Base<kantrel::BaseInjectorSetup>()
        .Field("levels", &GameLoopRoot::levels);
    registry.Component<ShootPlayerStep>("Tests.GameLoop.ShootPlayerStep")
        .Base<ScenarioEngine::ScenarioStep>()
        .Field("weapon", &ShootPlayerStep::weapon)
        .Inject(&ShootPlayerStep::Inject);
  });
}

}  // namespace game_loop_test
