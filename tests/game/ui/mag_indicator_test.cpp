// The magazine strip: its slides with the shooting switch, the rebuild after the weapon's
// refill, icons going dark from the front, a refill outside the switch, an empty magazine.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/type_registry.h"
#include "game/ui/weapon_bullet_indicator.h"
#include "game/ui/weapon_mag_indicator.h"
#include "game/weapons/generic_ammo.h"
#include "game/weapons/generic_weapon.h"
#include "game/weapons/tap_to_shoot_handler.h"
#include "tests/game/ui/ui_fixture.h"

namespace game_ui_test {
namespace {

using Ui::WeaponBulletIndicator::WeaponBulletIndicator;
using Ui::WeaponBulletIndicator::WeaponMagIndicator;

class MagIndicatorTest : public GameUiTest {
 protected:
  // Tap handlers report shooting off when the scene is torn down; the strip hears it then.
  ~MagIndicatorTest() override { engine_.reset(); }

  // An 8-bullet weapon, a tap handler switched off, and the strip hidden at x = -125, injected
  // in the container's order: the weapon first.
  void Build(int magSize = 8) {
    handler = &Create("TapSurface").AddComponent<TapToShootHandler>();
    handler->SetEnabled(false);

    auto& ammo = Template("Bullet", false).AddComponent<Weapon::Ammo::GenericAmmo>();
    ammo.flySpeed = 0.01f;
    engine::SceneObject& gun = Create("Gun");
    gun.SetActive(false);
    weapon = &gun.AddComponent<Weapon::GenericWeapon>();
    weapon->magSize = magSize;
    weapon->ammo = &ammo;
    weapon->nozzle = &Create("Nozzle").GetTransform();
    gun.SetActive(true);

    engine::SceneObject& canvas = MakeCanvas();
    engine::SceneObject& strip = Element(canvas, "Strip", {-125, 1800, 100, 100});
    strip.SetActive(false);
    mag = &strip.AddComponent<WeaponMagIndicator>();
    mag->root = &RectOf(Element(strip, "Row"));
    mag->counter = &Label(strip, "Counter");
    engine::SceneObject& icon = Template("Icon");
    icon.AddComponent<WeaponBulletIndicator>().indicator = &icon.AddComponent<engine::Image>();
    mag->bulletTemplate = icon.GetComponent<WeaponBulletIndicator>();
    strip.SetActive(true);

    weapon->Inject(handler);
    mag->Inject(weapon, handler);
  }
  float StripX() const { return RectOf(mag->GetSceneObject()).GetAnchoredPosition().x; }
  std::vector<bool> Lit() const {
    std::vector<bool> lit;
    for (const auto& icon : mag->Indicators()) lit.push_back(icon->Enabled());
    return lit;
  }
  std::string Counter() const { return mag->counter->GetText(); }
  /// Fires `shots` times into nowhere and runs the frames until they have left.
  void Shoot(int shots) {
    for (int i = 0; i < shots; ++i) weapon->Fire(engine::Vec3(0, 0, 1), 50.0f);
    Frames(3);
  }
  int RowChildren() const { return mag->root->ChildCount(); }

  TapToShootHandler* handler = nullptr;
  Weapon::GenericWeapon* weapon = nullptr;
  WeaponMagIndicator* mag = nullptr;
};

TEST_F(MagIndicatorTest, SwitchingShootingOnSlidesInAndShowsTheRefilledMagazine) {
  Build();
  Shoot(3);  // the strip watches the weapon, so these bullets are spent
  ASSERT_EQ(weapon->Ammo(), 5);
  EXPECT_EQ(Counter(), "5");
  EXPECT_TRUE(mag->Indicators().empty());

  handler->SetEnabled(true);
  EXPECT_EQ(Lit(), std::vector<bool>(8, true));  // the weapon refilled before the rebuild
  EXPECT_EQ(Counter(), "8");
  EXPECT_EQ(RowChildren(), 8);
  Seconds(0.5);
  EXPECT_GT(StripX(), -125.0f);
  EXPECT_LT(StripX(), 25.0f);
  Seconds(0.55);
  EXPECT_EQ(StripX(), 25.0f);
  EXPECT_FALSE(mag->IsSliding());

  Shoot(3);
  EXPECT_EQ(Lit(), (std::vector<bool>{false, false, false, true, true, true, true, true}));
  EXPECT_EQ(Counter(), "5");

  // The player's reset refills: the counter follows, the dark icons stay dark.
  weapon->ResetAmmo();
  EXPECT_EQ(Counter(), "8");
  EXPECT_EQ(Lit(), (std::vector<bool>{false, false, false, true, true, true, true, true}));
  // A count at or above the row's size darkens nothing more; one below zero darkens the row.
  mag->OnWeaponAmmoChanged(12);
  const std::vector<bool> lit = Lit();
  EXPECT_EQ(std::count(lit.begin(), lit.end(), false), 3);
  mag->OnWeaponAmmoChanged(-4);
  EXPECT_EQ(Lit(), std::vector<bool>(8, false));
  EXPECT_EQ(Counter(), "-4");
}

TEST_F(MagIndicatorTest, SwitchingOffMidSlideReversesFromWhereItIsWithoutARebuild) {
  Build();
  handler->SetEnabled(true);
  const std::vector<engine::Ref<WeaponBulletIndicator>> icons = mag->Indicators();
  Seconds(0.4);
  const float midway = StripX();
  ASSERT_GT(midway, -125.0f);
  ASSERT_LT(midway, 25.0f);

  handler->SetEnabled(false);
  Frames(2);
  EXPECT_LT(StripX(), midway);
  EXPECT_GT(StripX(), -125.0f);
  EXPECT_EQ(mag->Indicators(), icons);
  Seconds(1.0);
  EXPECT_EQ(StripX(), -125.0f);

  // The next slide-in builds a fresh row; the old icons are gone at the end of that frame.
  handler->SetEnabled(true);
  EXPECT_NE(mag->Indicators()[0], icons[0]);
  Frames(1);
  EXPECT_FALSE(icons[0]);
  EXPECT_EQ(RowChildren(), 8);
}

TEST_F(MagIndicatorTest, ARebuildWithAnEmptyMagazineLeavesAnEmptyRowAndAZeroCounter) {
  Build(2);
  handler->SetEnabled(true);
  EXPECT_EQ(RowChildren(), 2);
  Shoot(2);
  ASSERT_EQ(weapon->Ammo(), 0);
  mag->Setup();
  EXPECT_TRUE(mag->Indicators().empty());
  EXPECT_EQ(Counter(), "0");
  Frames(1);
  EXPECT_EQ(RowChildren(), 0);
}

TEST_F(MagIndicatorTest, InjectingAgainListensOnceAndOnlyToTheNewCollaborators) {
  Build();
  mag->Inject(weapon, handler);  // the container injects once per injectable type
  handler->SetEnabled(true);
  Frames(1);
  handler->SetEnabled(false);
  Seconds(1.1);
  // Destroying is deferred to the end of the frame, so each rebuild heard within one frame
  // leaves another row of 8 until then.
  handler->SetEnabled(true);
  EXPECT_EQ(RowChildren(), 16);  // one rebuild: the old row going, the new one
  handler->SetEnabled(false);
  Seconds(1.1);

  auto& other = Create("OtherSurface").AddComponent<TapToShootHandler>();
  other.SetEnabled(false);
  mag->Inject(weapon, &other);
  handler->SetEnabled(true);  // the old handler is no longer heard
  EXPECT_EQ(RowChildren(), 8);
  EXPECT_FALSE(mag->IsSliding());
  other.SetEnabled(true);
  EXPECT_EQ(RowChildren(), 16);
  EXPECT_TRUE(mag->IsSliding());
  Frames(1);
  Shoot(2);
  EXPECT_EQ(Counter(), "6");
}

TEST_F(MagIndicatorTest, TheStripIsInjectedAfterTheWeaponItWatches) {
  // The container injects in registration order: the weapon must hear the shooting switch (and
  // refill) before the strip rebuilds.
  const auto& types = engine::TypeRegistry::Global().Types();
  int weaponIndex = -1;
  int stripIndex = -1;
  for (const auto& type : types) {
    if (type->type == typeid(Weapon::GenericWeapon)) weaponIndex = type->registrationIndex;
    if (type->type == typeid(WeaponMagIndicator)) stripIndex = type->registrationIndex;
  }
  ASSERT_GE(weaponIndex, 0);
  EXPECT_GT(stripIndex, weaponIndex);
  EXPECT_EQ(engine::TypeRegistry::Global().Find(typeid(WeaponMagIndicator))->module,
            engine::TypeRegistry::Global().Find(typeid(Weapon::GenericWeapon))->module);
}

}  // namespace
}  // namespace game_ui_test
