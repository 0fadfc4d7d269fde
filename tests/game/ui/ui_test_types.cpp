/*
 * Assembles the player's save sections for a test scene and binds them with the injector, keeping
 * shared pointers to them in one static record that tests can read afterwards. Each build replaces
 * the pointers of the one before, so the record must be read after the build it is meant for. Type
 * registration runs once per process however often it is called.
 */
#include "tests/game/ui/ui_test_types.h"

#include <mutex>

#include "engine/reflect/type_registry.h"
#include "game/injection/injector.h"
#include "game/ui/settings_window.h"

namespace game_ui_test {

TestUiRoot::Sections& TestUiRoot::Last() {
  static Sections sections;
  return sections;
}

void TestUiRoot::BuildSetup() {
  Sections& s = Last();
  s.player = std::make_shared<Velmora::Player::Player>();
  s.abilities = std::make_shared<AbilitiesHolder>();
  s.abilities->AddSkill(Weapon::Ammo::WeaponAbility::Default);
  s.abilities->SetCurrentSkill(Weapon::Ammo::WeaponAbility::Default);
  s.progress = std::make_shared<Velmora::Leveling::ProgressHolder>(0, 10);
  s.wallet = std::make_shared<Velmora::CurrencyHolder::CurrencyHolder>();
  s.player->AddHolders({s.progress, s.wallet, s.abilities});
  kantrel::Injector::Bind<AbilitiesHolder>(s.abilities);
  kantrel::Injector::Bind<Velmora::CurrencyHolder::CurrencyHolder>(s.wallet);
  kantrel::Injector::Bind<Velmora::Leveling::ProgressHolder>(s.progress);
  // The scene needs a settings window before this runs, since at(0) takes the first one.
  kantrel::Injector::Bind<Framework::UI::SettingsWindow>(
      GetInstancedComponents<Framework::UI::SettingsWindow>().at(0));
}

void RegisterUiTestTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto& registry = engine::TypeRegistry::Global();
    registry.SetModule(kTestModule);
    registry.Component<TestUiRoot>("Tests.UI.TestUiRoot").Base<kantrel::BaseInjectorSetup>();
  });
}

}  // namespace game_ui_test
