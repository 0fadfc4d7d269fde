/*
 * Composes the object graph of a scene: finds the single components it needs, creates the plain
 * objects that no scene holds, and puts both into the container. BuildSetup runs the numbered
 * steps in sequence, and later steps reuse what earlier ones produced, such as the catalogue, the
 * progress holder and the map. Single stops the sequence by throwing when a component is absent,
 * while SingleComponents describes the same lookups as data, so a scene can be checked without
 * building it.
 */
#include "game/injection/injector_setup.h"

#include <string>
#include <typeindex>

#include "engine/core/errors.h"
#include "engine/reflect/type_registry.h"
#include "game/analytics/consent_window.h"
#include "game/injection/injector.h"
#include "game/level_flow/game_loader.h"
#include "game/level_flow/lobby.h"
#include "game/player/cam_controller.h"
#include "game/player/player_character.h"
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
#include "game/weapons/skin_selector.h"
#include "game/weapons/tap_to_shoot_handler.h"
#include "game/weapons/weapon_ability.h"

using kantrel::Injector;

// The query result is a local list of pointers, so the returned reference is to the component in
// the scene, not to a copy. Callers need no null check, because an empty result throws before
// front() is reached.
template <class T>
T& InjectorSetup::Single(int step) {
  const std::vector<T*> found = GetInstancedComponents<T>();
  if (found.empty())
    throw engine::EngineError("InjectorSetup: the scene holds no " +
                              engine::TypeRegistry::Global().NameOf(std::type_index(typeid(T))) +
                              " (step " + std::to_string(step) +
                              " of the composition); nothing after it is bound or injected");
  return *found.front();
}

namespace {

// Turns a type into a list entry. The test is a dynamic_cast, so a component of a class derived
// from T matches too, and the lambda captures nothing that could expire.
template <class T>
InjectorSetup::SingleComponent SingleOf(int step) {
  return {engine::TypeRegistry::Global().NameOf(std::type_index(typeid(T))), step,
          [](const engine::Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }};
}

}  // namespace

// Kept in step with BuildSetup below: the validator checks scenes against this list.
const std::vector<InjectorSetup::SingleComponent>& InjectorSetup::SingleComponents() {
  // Built on the first call and shared afterwards, so the registry names are those of that moment.
  // Steps missing here, such as 2 to 6, 13 and 15, take nothing from the scene; step 10 appears
  // six times because it takes six components.
  static const std::vector<SingleComponent> singles = {
      SingleOf<Ui::ShopWindow>(1),
      SingleOf<Ui::LevelWinScreen>(7),
      SingleOf<Ui::LevelFailScreen>(7),
      SingleOf<LevelsMap::LevelsMapView>(8),
      SingleOf<Framework::UI::CurrencyView>(9),
      SingleOf<Ui::TutorScreen>(10),
      SingleOf<TapToShootHandler>(10),
      SingleOf<Weapon::GenericWeapon>(10),
      SingleOf<Ui::Tutorial>(10),
      SingleOf<Framework::UI::SettingsWindow>(10),
      SingleOf<Frameworks::PrivacyPolicy::ConsentWindow>(10),
      SingleOf<GameLoader>(11),
      SingleOf<PlayerCharacter>(12),
      SingleOf<Lobby>(14),
      SingleOf<CamController>(16),
  };
  return singles;
}

// A throw midway undoes nothing: bindings already made stay, and types not yet reached keep
// whatever an earlier scene bound, since the container never drops entries by itself.
void InjectorSetup::BuildSetup() {
  using Velmora::CurrencyHolder::CurrencyHolder;
  using Velmora::Leveling::LevelLoader;
  using Velmora::Leveling::ProgressHolder;
  using Weapon::Ammo::WeaponAbility;
  // Cleared before the first step that can throw, so after a failure the accessors don't return
  // objects of an earlier build.
  player_.reset();
  abilities_.reset();
  progress_.reset();
  wallet_.reset();
  levelLoader_.reset();
  completionHandler_.reset();

  // 1. The shop is the scene's skin selector, and only that: nothing receives a ShopWindow.
  Ui::ShopWindow& shop = Single<Ui::ShopWindow>(1);
  // The template argument is the lookup key, hence the interface type. Wrap finds the engine
  // object behind the interface pointer and keeps a Ref, so the binding reads as null once the
  // shop is destroyed.
  Injector::Bind<Misc::ISkinSelector>(static_cast<Misc::ISkinSelector*>(&shop));

  // 2-6. The save sections. A new holder owns nothing, so Default is always added and equipped
  // here; the stored document, read when the holders join the Player, then overrides both.
  player_ = std::make_shared<Velmora::Player::Player>();
  Injector::Bind<Velmora::Player::Player>(player_);
  abilities_ = std::make_shared<AbilitiesHolder>();
  if (!abilities_->HasSkill(WeaponAbility::Default)) {
    abilities_->AddSkill(WeaponAbility::Default);
    abilities_->SetCurrentSkill(WeaponAbility::Default);
  }
  Injector::Bind<AbilitiesHolder>(abilities_);
  // Must precede the first use of the catalogue, the TotalCount call below. By now the Player and
  // the abilities holder are already bound.
  if (levels.Get() == nullptr)
    throw engine::EngineError(
        "InjectorSetup: no level catalogue is set (levels, step 4 of the composition); nothing "
        "after it is bound or injected");
  progress_ = std::make_shared<ProgressHolder>(0, levels->TotalCount());
  Injector::Bind<ProgressHolder>(progress_);
  wallet_ = std::make_shared<CurrencyHolder>();
  Injector::Bind<CurrencyHolder>(wallet_);
  // Joins last because joining reads the stored values: defaults set after this point would
  // replace what was loaded.
  player_->AddHolders({progress_, wallet_, abilities_});

  // 7-10. The screens and the pieces that scene components and level steps receive.
  Injector::Bind<Ui::LevelWinScreen>(&Single<Ui::LevelWinScreen>(7));
  Injector::Bind<Ui::LevelFailScreen>(&Single<Ui::LevelFailScreen>(7));
  LevelsMap::LevelsMapView& map = Single<LevelsMap::LevelsMapView>(8);
  Injector::Bind<LevelsMap::LevelsMapView>(&map);
  // Not bound: the view is kept only for the hooks of step 11, but is looked up here so that its
  // absence is reported as step 9.
  Framework::UI::CurrencyView& coins = Single<Framework::UI::CurrencyView>(9);
  Injector::Bind<Ui::TutorScreen>(&Single<Ui::TutorScreen>(10));
  Injector::Bind<TapToShootHandler>(&Single<TapToShootHandler>(10));
  Injector::Bind<Weapon::GenericWeapon>(&Single<Weapon::GenericWeapon>(10));
  Injector::Bind<Ui::Tutorial>(&Single<Ui::Tutorial>(10));
  Injector::Bind<Framework::UI::SettingsWindow>(&Single<Framework::UI::SettingsWindow>(10));
  Injector::Bind<Frameworks::PrivacyPolicy::ConsentWindow>(
      &Single<Frameworks::PrivacyPolicy::ConsentWindow>(10));

  // 11. The game loop's hooks, in this order across the three lists.
  GameLoader& loop = Single<GameLoader>(11);
  // Takes the same progress holder that is bound above and later given to the level loader, so all
  // of them see one state.
  loop.LevelStartHandlers.push_back(
      std::make_shared<LevelsMap::ShowMapOnLevelStart>(levels, progress_, &map));
  loop.LevelStartHandlers.push_back(shop.ShowButtonHandler());
  loop.LevelTutorCompleteHandlers.push_back(
      std::make_shared<LevelsMap::HideMapOnLevelTutorEnd>(&map));
  loop.LevelTutorCompleteHandlers.push_back(shop.HideButtonHandler());
  loop.LevelStartHandlers.push_back(
      std::make_shared<CurrencyViewHideShow::ShowHudOnLevelStart>(&coins));
  loop.LevelTutorCompleteHandlers.push_back(
      std::make_shared<CurrencyViewHideShow::HideHudOnTutorComplete>(&coins));
  loop.LevelEndHandlers.push_back(
      std::make_shared<CurrencyViewHideShow::ShowHudOnLevelEnd>(&coins));

  // 12-16. The character, the level loader, the lobby, the completion handler, the camera rig.
  Injector::Bind<PlayerCharacter>(&Single<PlayerCharacter>(12));
  // Needs the catalogue checked in step 4 and the progress holder made there.
  levelLoader_ = std::make_shared<LevelLoader<GameLevel>>(levels, progress_);
  Injector::Bind<LevelLoader<GameLevel>>(levelLoader_);
  Injector::Bind<Lobby>(&Single<Lobby>(14));
  completionHandler_ = std::make_shared<LevelCompletionHandler>();
  Injector::Bind<LevelCompletionHandler>(completionHandler_);
  // The last step creates nothing, so if the camera rig is absent the accessors are all filled,
  // yet the throw still ends the scene pass.
  Injector::Bind<CamController>(&Single<CamController>(16));
}
