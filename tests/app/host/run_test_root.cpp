/*
 * Builds the object graph a test scene plays with: components found in the scene and newly created
 * save-data holders are bound in the injector by type, then level hooks are appended to the
 * scene's game loader. Two kinds of lookup decide what a scene may omit. A piece taken with First
 * may be null and its binding or hooks are then left out, while one taken with .at(0) has to be
 * present. The holders are shared pointers, so the player, the level loader and the hooks work on
 * the same progress object that is bound. A registration function makes the component known to the
 * type registry and has to run before a scene naming it is loaded.
 */
#include "tests/app/host/run_test_root.h"

#include <memory>
#include <mutex>
#include <vector>

#include "engine/reflect/type_registry.h"
#include "game/analytics/consent_window.h"
#include "game/injection/injector.h"
#include "game/level_flow/game_level.h"
#include "game/level_flow/game_loader.h"
#include "game/level_flow/level_completion_handler.h"
#include "game/level_flow/level_loader.h"
#include "game/level_flow/lobby.h"
#include "game/level_flow/progress_holder.h"
#include "game/player/cam_controller.h"
#include "game/player/player_character.h"
#include "game/player_data/abilities_holder.h"
#include "game/player_data/currency_holder.h"
#include "game/player_data/player.h"
#include "game/scenario/tutorial.h"
#include "game/ui/currency_view.h"
#include "game/ui/hide_hud_on_tutor_complete.h"
#include "game/ui/hide_map_on_level_tutor_end.h"
#include "game/ui/level_fail_screen.h"
#include "game/ui/level_win_screen.h"
#include "game/ui/levels_map_view.h"
#include "game/ui/settings_window.h"
#include "game/ui/shop_window.h"
#include "game/ui/show_hud_on_level_end.h"
#include "game/ui/show_hud_on_level_start.h"
#include "game/ui/show_map_on_level_start.h"
#include "game/ui/tutor_screen.h"
#include "game/weapons/generic_weapon.h"
#include "game/weapons/tap_to_shoot_handler.h"

namespace app_test {
namespace {

using kantrel::Injector;

// Gives null for an empty list, which is how the callers tell that a scene lacks the piece. With
// several instances the first one listed wins and the others are ignored.
template <class T>
T* First(const std::vector<T*>& found) {
  return found.empty() ? nullptr : found.front();
}

// T is deduced from the list, so a piece is bound under its own class. Use Bind directly where it
// has to be found under an interface, as the shop window is.
template <class T>
void BindFirst(const std::vector<T*>& found) {
  if (T* first = First(found)) Injector::Bind<T>(first);
}

}  // namespace

void RunTestRoot::BuildSetup() {
  Ui::ShopWindow* shop = First(GetInstancedComponents<Ui::ShopWindow>());
  // Bound under the interface, not as ShopWindow, so code asking for a skin selector need not know
  // the window.
  if (shop != nullptr) Injector::Bind<Misc::ISkinSelector>(static_cast<Misc::ISkinSelector*>(shop));

  auto player = std::make_shared<Velmora::Player::Player>();
  Injector::Bind<Velmora::Player::Player>(player);
  auto abilities = std::make_shared<AbilitiesHolder>();
  // A holder that already has the default skill is left alone, so its current skill is not reset
  // to the default.
  if (!abilities->HasSkill(Weapon::Ammo::WeaponAbility::Default)) {
    abilities->AddSkill(Weapon::Ammo::WeaponAbility::Default);
    abilities->SetCurrentSkill(Weapon::Ammo::WeaponAbility::Default);
  }
  Injector::Bind<AbilitiesHolder>(abilities);
  // The reference to the catalogue is followed here, so a scene with this component has to author
  // the levels field.
  auto progress = std::make_shared<Velmora::Leveling::ProgressHolder>(0, levels->TotalCount());
  Injector::Bind<Velmora::Leveling::ProgressHolder>(progress);
  auto wallet = std::make_shared<Velmora::CurrencyHolder::CurrencyHolder>();
  Injector::Bind<Velmora::CurrencyHolder::CurrencyHolder>(wallet);
  // The player gets the very holders bound above, so a change made through an injected holder is
  // seen through the player too.
  player->AddHolders({progress, wallet, abilities});

  // A scene without this screen stops the setup here: at throws std::out_of_range on an empty
  // list. The same holds for each .at(0) below.
  Injector::Bind<Ui::LevelWinScreen>(GetInstancedComponents<Ui::LevelWinScreen>().at(0));
  Injector::Bind<Ui::LevelFailScreen>(GetInstancedComponents<Ui::LevelFailScreen>().at(0));
  LevelsMap::LevelsMapView* map = First(GetInstancedComponents<LevelsMap::LevelsMapView>());
  if (map != nullptr) Injector::Bind<LevelsMap::LevelsMapView>(map);
  // Kept for the currency hooks further down; unlike the map, it is not bound.
  Framework::UI::CurrencyView* coins = First(GetInstancedComponents<Framework::UI::CurrencyView>());
  Injector::Bind<Ui::TutorScreen>(GetInstancedComponents<Ui::TutorScreen>().at(0));
  Injector::Bind<TapToShootHandler>(GetInstancedComponents<TapToShootHandler>().at(0));
  Injector::Bind<Weapon::GenericWeapon>(GetInstancedComponents<Weapon::GenericWeapon>().at(0));
  BindFirst(GetInstancedComponents<Ui::Tutorial>());
  BindFirst(GetInstancedComponents<Framework::UI::SettingsWindow>());
  BindFirst(GetInstancedComponents<Frameworks::PrivacyPolicy::ConsentWindow>());

  // A reference, so that the hooks are appended to the scene's own loader and not to a copy.
  // Within each list the map's hook comes first, then the shop's, then the currency view's.
  GameLoader& loop = *GetInstancedComponents<GameLoader>().at(0);
  if (map != nullptr)
    loop.LevelStartHandlers.push_back(
        std::make_shared<LevelsMap::ShowMapOnLevelStart>(levels, progress, map));
  if (shop != nullptr) loop.LevelStartHandlers.push_back(shop->ShowButtonHandler());
  if (map != nullptr)
    loop.LevelTutorCompleteHandlers.push_back(
        std::make_shared<LevelsMap::HideMapOnLevelTutorEnd>(map));
  if (shop != nullptr) loop.LevelTutorCompleteHandlers.push_back(shop->HideButtonHandler());
  // The currency view needs all three hooks together: shown at level start, hidden once the
  // tutorial completes, shown again at level end.
  if (coins != nullptr) {
    using namespace CurrencyViewHideShow;
    loop.LevelStartHandlers.push_back(std::make_shared<ShowHudOnLevelStart>(coins));
    loop.LevelTutorCompleteHandlers.push_back(std::make_shared<HideHudOnTutorComplete>(coins));
    loop.LevelEndHandlers.push_back(std::make_shared<ShowHudOnLevelEnd>(coins));
  }

  Injector::Bind<PlayerCharacter>(GetInstancedComponents<PlayerCharacter>().at(0));
  // Takes the same catalogue and progress as the map's hook, so both work from one level count and
  // one current position.
  Injector::Bind<Velmora::Leveling::LevelLoader<GameLevel>>(
      std::make_shared<Velmora::Leveling::LevelLoader<GameLevel>>(levels, progress));
  Injector::Bind<Lobby>(GetInstancedComponents<Lobby>().at(0));
  Injector::Bind<LevelCompletionHandler>(std::make_shared<LevelCompletionHandler>());
  Injector::Bind<CamController>(GetInstancedComponents<CamController>().at(0));
}

// The once flag makes repeated calls harmless: the type is registered by the first call, and later
// ones do nothing.
void RegisterRunTestTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto& registry = engine::TypeRegistry::Global();
    // The module is set before the component is registered, so that the type is filed under it.
    registry.SetModule("Tests.Run");
    // Type and field are registered under string names, so renaming the C++ class or member does
    // not change them.
    registry.Component<RunTestRoot>("Tests.Run.RunTestRoot")
        .Base<kantrel::BaseInjectorSetup>()
        .Field("levels", &RunTestRoot::levels);
  });
}

}  // namespace app_test
