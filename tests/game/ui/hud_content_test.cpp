// A HUD and a shop authored in a scene file and wired by the container: the coin view, the
// settings window and its button, the reload button and the shop receive their collaborators
// in the scene pass, the shop builds its offers from the stored abilities, and taps buy and
// equip through the UI.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/asset_library.h"
#include "engine/services/fixed_device_services.h"
#include "engine/services/services.h"
#include "engine/storage/memory_key_value_store.h"
#include "game/injection/injector.h"
#include "game/ui/currency_view.h"
#include "game/ui/reload_game_button.h"
#include "game/ui/settings_window.h"
#include "game/ui/shop_window.h"
#include "game/ui/show_hud_on_level_start.h"
#include "tests/game/ui/ui_fixture.h"
#include "tests/game/ui/ui_test_types.h"

namespace game_ui_test {
namespace {

using Weapon::Ammo::WeaponAbility;

class HudContentTest : public GameUiTest {
 protected:
  // The runner lists modules, which the container reads only on its first scan.
  HudContentTest() {
    RegisterUiTestTypes();
    kantrel::Injector::ResetForTesting();
    engine::Services::SetStore(store);
    engine::Services::SetDevice(device);
  }
  ~HudContentTest() override {
    kantrel::Injector::ResetForTesting();
    engine::Services::SetStore(nullptr);
    engine::Services::SetDevice(nullptr);
  }

  void Load() {
    const int index = Eng().AddSceneSource(engine::AssetLibrary::FileSceneSource(
        "Hud", testing_support::SourceDir() + "/tests/game/ui/content/hud_scene.json"));
    Eng().LoadSceneNow(index);
  }

  std::shared_ptr<engine::MemoryKeyValueStore> store =
      std::make_shared<engine::MemoryKeyValueStore>();
  std::shared_ptr<engine::FixedDeviceServices> device =
      std::make_shared<engine::FixedDeviceServices>();
};

TEST_F(HudContentTest, TheSceneIsWiredByTheContainerAndTapsBuyAndEquipThroughTheShop) {
  store->SetString("p", R"({"cl": 2, "gl": 3, "c": 120, "ownAbilities": [0, 1],
                            "currAbility": 1})");
  Load();
  ASSERT_TRUE(Errors().empty()) << Errors().front();
  TestUiRoot::Sections& save = TestUiRoot::Last();
  ASSERT_NE(save.wallet, nullptr);

  // The coin view waits, injected but asleep, until the level-start hook shows it.
  auto& coins = Find<Framework::UI::CurrencyView>("Coins");
  EXPECT_EQ(coins.Wallet(), save.wallet);
  CurrencyViewHideShow::ShowHudOnLevelStart(&coins).Handle();
  EXPECT_EQ(coins.amount->GetText(), "120");
  EXPECT_EQ(coins.a2->GetText(), "120");

  // The reload button knows the progress: level 3 is not the first.
  auto& reload = Find<Framework::UI::ReloadGameButton>("Reload");
  reload.Show(true);
  EXPECT_TRUE(reload.GetSceneObject().IsActiveSelf());

  // The settings window starts hidden; the gear opens it; its privacy button opens the page.
  auto& settings = Find<Framework::UI::SettingsWindow>("Settings");
  EXPECT_FALSE(settings.GetSceneObject().IsActiveSelf());
  TapOn(Find<engine::Button>("Gear"));
  EXPECT_TRUE(settings.GetSceneObject().IsActiveSelf());
  TapOn(*settings.privacy);
  EXPECT_EQ(device->OpenedAddresses(),
            std::vector<std::string>{"https://publisher.example/privacy"});
  TapOn(*settings.close);
  EXPECT_FALSE(settings.GetSceneObject().IsActiveSelf());

  // The shop built its offers from the stored abilities: Burn owned and equipped.
  auto& shop = Find<Ui::ShopWindow>("ShopPanel");
  ASSERT_EQ(shop.Buttons().size(), 3u);
  Ui::ShopButton& burn = *shop.Buttons().at(WeaponAbility::Burn);
  Ui::ShopButton& freeze = *shop.Buttons().at(WeaponAbility::Freeze);
  EXPECT_FALSE(burn.Locked());
  EXPECT_TRUE(burn.Selected());
  EXPECT_TRUE(freeze.Locked());
  EXPECT_EQ(freeze.cost->GetText(), "100");
  const engine::Transform& row = *shop.skillButtonsRoot;
  EXPECT_EQ(row.GetChild(row.ChildCount() - 1)->GetSceneObject().GetName(), "More");

  TapOn(*shop.openButton);
  Seconds(0.5);
  EXPECT_EQ(shop.shopPanel->GetAnchoredPosition().y, 25.0f);
  TapOn(freeze);  // bought for 100 of the 120 coins
  EXPECT_FALSE(freeze.Locked());
  EXPECT_EQ(save.wallet->Currency(), 20);
  TapOn(freeze);  // equipped
  EXPECT_TRUE(freeze.Selected());
  EXPECT_FALSE(burn.Selected());
  EXPECT_EQ(save.abilities->CurrentSkill(), WeaponAbility::Freeze);
  TapOn(*shop.Buttons().at(WeaponAbility::Stone));  // 300: too dear
  EXPECT_TRUE(shop.Buttons().at(WeaponAbility::Stone)->Locked());
  Seconds(1.1);
  EXPECT_EQ(coins.amount->GetText(), "20");

  TapOn(*shop.closeButton);
  Seconds(0.5);
  EXPECT_EQ(shop.shopPanel->GetAnchoredPosition().y, -425.0f);
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace game_ui_test
