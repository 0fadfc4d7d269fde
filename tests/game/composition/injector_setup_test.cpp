// The composition root on the game scene: what it binds (and under which types), the hook lists
// it fills, the save sections it loads (a stored Burn is owned and equipped after the load), and
// a scene that lacks one of the single components the composition takes: the composition ends at
// that step with an error naming the type, the later bindings are not made and the scene pass
// injects nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/reflect/type_registry.h"
#include "game/analytics/consent_window.h"
#include "game/injection/injection_runner.h"
#include "game/injection/injector.h"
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
#include "game/weapons/multiskin_weapon.h"
#include "game/weapons/skin_selector.h"
#include "game/weapons/tap_to_shoot_handler.h"
#include "tests/game/composition/game_scene_fixture.h"

namespace game_scene_test {
namespace {

using kantrel::Injector;
using Weapon::Ammo::WeaponAbility;

// Both the probe's registration in the fixture and the AddAssemblies call in the first test use
// this constant. The two have to name the same module, otherwise the injector is told about a
// module that holds no probe.
constexpr const char* kProbeModule = "Tests.Composition";

/// A component that asks for the shop window by its own type.
class ShopWindowProbe : public engine::Behaviour {
 public:
  // The count goes up even when the argument is null. A test can so tell "called with nothing"
  // (injections 1, Shop() null) from "not called" (injections 0, Shop() null as well).
  void Inject(Ui::ShopWindow* shop) {
    ++injections;
    shop_ = shop;
  }
  int injections = 0;
  Ui::ShopWindow* Shop() const { return shop_.Get(); }

 private:
  engine::Ref<Ui::ShopWindow> shop_;
};

/// Wakes right after the injection runner, that is right after the scene pass.
class PassEndMarker : public engine::Behaviour {
 public:
  std::function<void()> onAwake;
  int GetExecutionOrder() const override { return kantrel::InjectionRunner::kExecutionOrder + 1; }
  void Awake() override {
    // The callback is assigned after AddComponent has returned, so it may still be empty; calling
    // an empty std::function would throw.
    if (onAwake) onAwake();
  }
};

class InjectorSetupTest : public GameSceneTest {
 protected:
  // GoogleTest builds a new fixture object for each test, while the type registry is global. The
  // once flag keeps the probe's registration to one per process, however many tests and parameter
  // rows use this fixture.
  InjectorSetupTest() {
    static std::once_flag once;
    std::call_once(once, [] {
      auto& registry = engine::TypeRegistry::Global();
      registry.SetModule(kProbeModule);
      registry.Component<ShopWindowProbe>("Tests.Composition.ShopWindowProbe")
          .Base<engine::Behaviour>()
          .Inject(&ShopWindowProbe::Inject);
    });
  }

  // The question is put by the exact type T. A component bound under its interface alone answers
  // false for its own class, which the first test relies on for the shop.
  template <class T>
  static bool Bound() {
    return Injector::IsBound(std::type_index(typeid(T)));
  }
  // The check is by dynamic type, so a class derived from T passes too. An empty hook yields false
  // instead of a crash, since dynamic_cast of a null pointer is null.
  template <class T, class H>
  static bool IsA(const std::shared_ptr<H>& hook) {
    return dynamic_cast<const T*>(hook.get()) != nullptr;
  }
};

TEST_F(InjectorSetupTest, BindsEveryPieceUnderItsTypeAndTheShopOnlyAsTheSkinSelector) {
  // The module is added before the load, but the probe object is created only after it. The scene
  // pass therefore meets no parameter of the shop window's own type, and the error list checked
  // below starts out empty.
  Injector::AddAssemblies({kProbeModule});
  LoadMainScene();
  ASSERT_TRUE(Root().IsInjected());
  // The message after << is evaluated only when the check fails, that is when the list has at
  // least one entry, so the index 0 is valid there.
  EXPECT_TRUE(DependencyMapErrors().empty()) << DependencyMapErrors()[0];

  // The answers are collected first and checked in one loop, so a single run reports all the
  // bindings that are absent. The number in the message is the zero-based place in this list:
  // "binding 5" is Ui::LevelWinScreen.
  const bool bound[] = {Bound<Misc::ISkinSelector>(),
                        Bound<Velmora::Player::Player>(),
                        Bound<AbilitiesHolder>(),
                        Bound<Velmora::Leveling::ProgressHolder>(),
                        Bound<Velmora::CurrencyHolder::CurrencyHolder>(),
                        Bound<Ui::LevelWinScreen>(),
                        Bound<Ui::LevelFailScreen>(),
                        Bound<LevelsMap::LevelsMapView>(),
                        Bound<Ui::TutorScreen>(),
                        Bound<TapToShootHandler>(),
                        Bound<Weapon::GenericWeapon>(),
                        Bound<Ui::Tutorial>(),
                        Bound<Framework::UI::SettingsWindow>(),
                        Bound<Frameworks::PrivacyPolicy::ConsentWindow>(),
                        Bound<PlayerCharacter>(),
                        Bound<Velmora::Leveling::LevelLoader<GameLevel>>(),
                        Bound<Lobby>(),
                        Bound<LevelCompletionHandler>(),
                        Bound<CamController>()};
  for (size_t i = 0; i < std::size(bound); ++i) EXPECT_TRUE(bound[i]) << "binding " << i;
  // Taken but not bound, or bound only under another type.
  EXPECT_FALSE(Bound<Ui::ShopWindow>());
  EXPECT_FALSE(Bound<Framework::UI::CurrencyView>());
  EXPECT_FALSE(Bound<GameLoader>());
  // The gun is bound as Weapon::GenericWeapon and not under its concrete class. For the same
  // reason the row below that removes Weapon.MultiskinWeapon expects an error naming
  // Weapon.GenericWeapon.
  EXPECT_FALSE(Bound<Weapon::MultiskinWeapon>());

  // The skin selector is the shop; a parameter asking for the shop window itself gets nothing.
  auto& shop = Find<Ui::ShopWindow>("ShopPanel");
  // any_cast needs the exact stored type: anything but a Ref to the interface would throw here, so
  // this line also checks the form in which the binding is kept.
  auto selector = std::any_cast<engine::Ref<Misc::ISkinSelector>>(
      Injector::GetDependencyFor(std::type_index(typeid(Misc::ISkinSelector))));
  EXPECT_EQ(selector.Get(), static_cast<Misc::ISkinSelector*>(&shop));
  engine::SceneObject& probeObject = Eng().CreateObject("Probe");
  auto& probe = probeObject.AddComponent<ShopWindowProbe>();
  // The probe was not in the scene during the load, so it is injected by hand. An unresolved
  // parameter does not cancel the call: Inject still runs once, with null, and the injector
  // records one error.
  Injector::InjectToSceneObject(probeObject, false);
  EXPECT_EQ(probe.injections, 1);
  EXPECT_EQ(probe.Shop(), nullptr);
  // The whole list is compared, so the probe's missing type must be the only error since the load.
  EXPECT_EQ(DependencyMapErrors(),
            std::vector<std::string>{"No type Ui.ShopWindow in dependency map!"});

  // The hook lists, in the composition's order.
  GameLoader& loop = Loop();
  // The sizes are asserted before the elements are read: a short list ends the test here instead
  // of being indexed past its end.
  ASSERT_EQ(loop.LevelStartHandlers.size(), 3u);
  EXPECT_TRUE(IsA<LevelsMap::ShowMapOnLevelStart>(loop.LevelStartHandlers[0]));
  EXPECT_TRUE(IsA<Ui::ShopWindow::ShowButtonInLobby>(loop.LevelStartHandlers[1]));
  EXPECT_TRUE(IsA<CurrencyViewHideShow::ShowHudOnLevelStart>(loop.LevelStartHandlers[2]));
  ASSERT_EQ(loop.LevelTutorCompleteHandlers.size(), 3u);
  EXPECT_TRUE(IsA<LevelsMap::HideMapOnLevelTutorEnd>(loop.LevelTutorCompleteHandlers[0]));
  EXPECT_TRUE(IsA<Ui::ShopWindow::HideButtonOnStart>(loop.LevelTutorCompleteHandlers[1]));
  EXPECT_TRUE(
      IsA<CurrencyViewHideShow::HideHudOnTutorComplete>(loop.LevelTutorCompleteHandlers[2]));
  ASSERT_EQ(loop.LevelEndHandlers.size(), 1u);
  EXPECT_TRUE(IsA<CurrencyViewHideShow::ShowHudOnLevelEnd>(loop.LevelEndHandlers[0]));
  // The game loop adds its level starter as the last tutorial-complete hook at its first frame.
  Frames(1);
  ASSERT_EQ(loop.LevelTutorCompleteHandlers.size(), 4u);
  // This compares identity, not type: the added hook has to be the very object the loop returns as
  // its level starter.
  EXPECT_EQ(loop.LevelTutorCompleteHandlers[3], loop.LevelStarter());

  // What the loop received is what the root made.
  EXPECT_EQ(loop.GetLevelLoader(), Root().GetLevelLoader());
  EXPECT_EQ(loop.GetCompletionHandler(), Root().GetLevelCompletionHandler());
  EXPECT_EQ(Root().GetPlayer()->Holders().size(), 3u);
}

TEST_F(InjectorSetupTest, AStoredBurnIsOwnedBesideDefaultAndEquippedAfterTheLoad) {
  // The document has to be stored before the scene loads, because the save sections are read
  // during the load. Value 1 stands for Burn in both fields. Default is not in the stored list,
  // yet it comes first in the result: {1} gives {Default, Burn}.
  StoreDocument({{"ownAbilities", {1}}, {"currAbility", 1}});
  LoadMainScene();
  const AbilitiesHolder& abilities = *Root().GetAbilitiesHolder();
  EXPECT_EQ(abilities.OwnSkills(),
            (std::vector<WeaponAbility>{WeaponAbility::Default, WeaponAbility::Burn}));
  EXPECT_EQ(abilities.CurrentSkill(), WeaponAbility::Burn);
  auto& shop = Find<Ui::ShopWindow>("ShopPanel");
  // The shop already agrees with the loaded abilities before any frame has run. Freeze is not in
  // the stored list, so its button stays locked.
  EXPECT_FALSE(shop.Buttons().at(WeaponAbility::Burn)->Locked());
  EXPECT_TRUE(shop.Buttons().at(WeaponAbility::Burn)->Selected());
  EXPECT_TRUE(shop.Buttons().at(WeaponAbility::Freeze)->Locked());

  // The multi-skin weapon shows the equipped skin from the end of its first frame.
  Frames(1);
  EXPECT_FALSE(Shown("PlainSkin"));
  EXPECT_TRUE(Shown("BurnSkin"));
  // The equipped skin decides the ammunition as well as the visible model, so both are checked.
  EXPECT_EQ(Find<Weapon::MultiskinWeapon>("Gun").ammo->GetSceneObject().GetName(), "BurnBullet");
  EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

// One row of the table below. lastBound and notBound enclose the point where the composition
// stops: the first must still be bound, the second must not be.
struct MissingCase {
  const char* removed;  // the registered type of the component taken out of the scene
  const char* named;    // the type the error names (the one the composition asks for)
  int step;
  std::type_index lastBound;  // bound by an earlier step (void: there is none)
  std::type_index notBound;   // the step's own binding or a later one
};

// A type_info cannot be copied, but the rows are stored by value, so each type goes into the table
// as a type_index.
std::type_index T(const std::type_info& type) {
  return std::type_index(type);
}

class MissingSingle : public InjectorSetupTest,
                      public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingSingle, EndsTheCompositionAtItsStepAndTheScenePassWithIt) {
  const MissingCase& c = GetParam();
  // The start value -1 means that the marker never woke. Zero would otherwise look the same as a
  // scene pass that ran and injected nothing.
  int injectionsInPass = -1;
  // Both edits rely on the callback running before the scene's components wake: the component must
  // be gone when the composition looks for it, and onAwake is set only after the marker has been
  // added.
  LoadMainScene([&](engine::Scene& scene) {
    bool removed = false;
    for (engine::SceneObject* object : scene.AllObjects())
      for (const auto& component : object->Components()) {
        const engine::TypeInfo* type = engine::TypeRegistry::Global().FindFor(*component);
        // The break leaves only the inner loop, so the flag stops a second removal in a later
        // object. Leaving at once also matters because DestroyImmediate may change the component
        // list being walked.
        if (!removed && type != nullptr && type->fullName == c.removed) {
          Eng().DestroyImmediate(component.get());
          removed = true;
          break;
        }
      }
    // A failed assertion returns from the lambda, not from the test. The marker is then not
    // created and injectionsInPass stays at -1.
    ASSERT_TRUE(removed) << c.removed;
    scene.CreateObject("PassEnd").AddComponent<PassEndMarker>().onAwake = [&] {
      injectionsInPass = InjectionCount();
    };
  });

  ASSERT_FALSE(Errors().empty());
  // The first error is compared in full. For the removed multi-skin weapon it reads
  // "InjectorSetup: the scene holds no Weapon.GenericWeapon (step 10 of the composition); nothing
  // after it is bound or injected".
  EXPECT_EQ(Errors()[0], std::string("InjectorSetup: the scene holds no ") + c.named + " (step " +
                             std::to_string(c.step) +
                             " of the composition); nothing after it is bound or injected");
  EXPECT_FALSE(Root().IsInjected());
  if (c.lastBound != T(typeid(void))) {
    // Bindings made before the failing step are kept, not rolled back.
    EXPECT_TRUE(Injector::IsBound(c.lastBound));
  }
  EXPECT_FALSE(Injector::IsBound(c.notBound));
  EXPECT_EQ(injectionsInPass, 0);
}

// One step can make several bindings, so rows share a number (7 and 10) and lastBound may belong
// to the same step. CurrencyView and GameLoader have no binding of their own, so their rows check
// the next one, TutorScreen and PlayerCharacter. For the same reason the TutorScreen row still has
// LevelsMapView as the last type bound.
INSTANTIATE_TEST_SUITE_P(
    Steps, MissingSingle,
    ::testing::Values(
        MissingCase{"Ui.ShopWindow", "Ui.ShopWindow", 1, T(typeid(void)),  // nothing before it
                    T(typeid(Misc::ISkinSelector))},
        MissingCase{"Ui.LevelWinScreen", "Ui.LevelWinScreen", 7,
                    T(typeid(Velmora::CurrencyHolder::CurrencyHolder)),
                    T(typeid(Ui::LevelWinScreen))},
        MissingCase{"Ui.LevelFailScreen", "Ui.LevelFailScreen", 7, T(typeid(Ui::LevelWinScreen)),
                    T(typeid(Ui::LevelFailScreen))},
        MissingCase{"LevelsMap.LevelsMapView", "LevelsMap.LevelsMapView", 8,
                    T(typeid(Ui::LevelFailScreen)), T(typeid(LevelsMap::LevelsMapView))},
        MissingCase{"Framework.UI.CurrencyView", "Framework.UI.CurrencyView", 9,
                    T(typeid(LevelsMap::LevelsMapView)), T(typeid(Ui::TutorScreen))},
        MissingCase{"Ui.TutorScreen", "Ui.TutorScreen", 10, T(typeid(LevelsMap::LevelsMapView)),
                    T(typeid(Ui::TutorScreen))},
        MissingCase{"TapToShootHandler", "TapToShootHandler", 10, T(typeid(Ui::TutorScreen)),
                    T(typeid(TapToShootHandler))},
        MissingCase{"Weapon.MultiskinWeapon", "Weapon.GenericWeapon", 10,
                    T(typeid(TapToShootHandler)), T(typeid(Weapon::GenericWeapon))},
        MissingCase{"Ui.Tutorial", "Ui.Tutorial", 10, T(typeid(Weapon::GenericWeapon)),
                    T(typeid(Ui::Tutorial))},
        MissingCase{"Framework.UI.SettingsWindow", "Framework.UI.SettingsWindow", 10,
                    T(typeid(Ui::Tutorial)), T(typeid(Framework::UI::SettingsWindow))},
        MissingCase{"Frameworks.PrivacyPolicy.ConsentWindow",
                    "Frameworks.PrivacyPolicy.ConsentWindow", 10,
                    T(typeid(Framework::UI::SettingsWindow)),
                    T(typeid(Frameworks::PrivacyPolicy::ConsentWindow))},
        MissingCase{"GameLoader", "GameLoader", 11,
                    T(typeid(Frameworks::PrivacyPolicy::ConsentWindow)),
                    T(typeid(PlayerCharacter))},
        MissingCase{"PlayerCharacter", "PlayerCharacter", 12,
                    T(typeid(Frameworks::PrivacyPolicy::ConsentWindow)),
                    T(typeid(PlayerCharacter))},
        MissingCase{"Lobby", "Lobby", 14, T(typeid(Velmora::Leveling::LevelLoader<GameLevel>)),
                    T(typeid(Lobby))},
        MissingCase{"CamController", "CamController", 16, T(typeid(LevelCompletionHandler)),
                    T(typeid(CamController))}),
    [](const ::testing::TestParamInfo<MissingCase>& param) {
      // GoogleTest allows only letters, digits and underscores in these names, and they must be
      // unique. Dropping the dots turns "Ui.ShopWindow" into "UiShopWindow"; each row removes a
      // different type, so no two names collide.
      std::string name = param.param.removed;
      name.erase(std::remove(name.begin(), name.end(), '.'), name.end());
      return name;
    });

}  // namespace
}  // namespace game_scene_test
