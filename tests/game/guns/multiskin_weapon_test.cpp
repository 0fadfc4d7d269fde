// The multi-skin weapon: its records, how it follows the skin selector and the abilities
// holder, the warning for an ability it lacks; and every weapon type through the container.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"
#include "game/injection/injector.h"
#include "game/player/cam_controller.h"
#include "game/player_data/abilities_holder.h"
#include "game/weapons/drone_weapon.h"
#include "game/weapons/multiskin_weapon.h"
#include "game/weapons/weapon_selector_stub.h"
#include "tests/game/guns/guns_fixture.h"

namespace guns_test {
namespace {

using engine::Vec3;
using Weapon::GenericWeapon;
using Weapon::MultiskinWeapon;
using Weapon::Ammo::GenericAmmo;
using Weapon::Ammo::WeaponAbility;

// Skins are made with a chosen starting active state, usually the opposite of the expected result,
// so that a passing check proves the weapon switched the model.
class MultiskinTest : public GunsTest {
 protected:
  engine::SceneObject& Skin(const std::string& name, bool active) {
    engine::SceneObject& skin = Create(name);
    skin.SetActive(active);
    return skin;
  }
  // The record only points at the mesh and the ammunition. The scene owns the first and the
  // fixture's template list owns the second, so both outlive the weapon's use of them.
  static MultiskinWeapon::WeaponSkinAmmoRecord Record(WeaponAbility key, engine::SceneObject& mesh,
                                                      GenericAmmo& ammo) {
    MultiskinWeapon::WeaponSkinAmmoRecord record;
    record.key = key;
    record.mesh = &mesh;
    record.ammoTemplate = &ammo;
    return record;
  }
  // The records are moved in by the author callback, which MakeWeapon runs while the gun is still
  // inactive. They are therefore in place when the weapon wakes, and the cache can be read as soon
  // as this returns. The weapon starts with the "Plain" ammunition and a magazine of 8.
  MultiskinWeapon& MakeMultiskin(std::vector<MultiskinWeapon::WeaponSkinAmmoRecord> modes) {
    return MakeWeapon<MultiskinWeapon>(8, AmmoTemplate("Plain"), Nozzle("Nozzle", Vec3(0.0f)),
                                       [&](MultiskinWeapon& w) { w.modes = std::move(modes); });
  }
  // A holder that owns Default and `current`, with `current` already selected, so a weapon given
  // it has an ability to show before any selector event.
  static std::shared_ptr<AbilitiesHolder> Holder(WeaponAbility current) {
    auto holder = std::make_shared<AbilitiesHolder>();
    holder->AddSkill(WeaponAbility::Default);
    holder->AddSkill(current);
    holder->SetCurrentSkill(current);
    return holder;
  }
};

TEST_F(MultiskinTest, ALaterRecordWinsButAnAbilityChangeHidesEveryModel) {
  engine::SceneObject& burnOld = Skin("BurnOld", true);
  engine::SceneObject& frost = Skin("Frost", true);
  engine::SceneObject& burnNew = Skin("BurnNew", false);
  GenericAmmo& fire1 = AmmoTemplate("Fire1");
  GenericAmmo& ice = AmmoTemplate("Ice");
  GenericAmmo& fire2 = AmmoTemplate("Fire2");
  MultiskinWeapon& weapon = MakeMultiskin({Record(WeaponAbility::Burn, burnOld, fire1),
                                           Record(WeaponAbility::Freeze, frost, ice),
                                           Record(WeaponAbility::Burn, burnNew, fire2)});
  // Three records share two keys, so the cache has two entries; the second Burn record replaces
  // the first, both skin and ammunition.
  ASSERT_EQ(weapon.Cache().size(), 2u);
  EXPECT_EQ(weapon.Cache().at(WeaponAbility::Burn).skin.Get(), &burnNew);
  EXPECT_EQ(weapon.Cache().at(WeaponAbility::Burn).ammo.Get(), &fire2);
  EXPECT_EQ(weapon.Cache().at(WeaponAbility::Freeze).skin.Get(), &frost);
  EXPECT_EQ(weapon.Ammo(), 8);

  auto& stub = Create("Selector").AddComponent<Misc::WeaponSelectorStub>();
  // At its wake-up the weapon received only the fixture's null bindings, so it is wired to the
  // selector by hand here. No holder is passed, which leaves the selector as the only source of
  // ability changes.
  weapon.Inject(&stub, nullptr);
  stub.Select(WeaponAbility::Burn);
  // BurnOld started active and its record lost its place in the cache. It has to be hidden all the
  // same, otherwise two Burn models would be visible together.
  EXPECT_FALSE(burnOld.IsActiveSelf());
  EXPECT_FALSE(frost.IsActiveSelf());
  EXPECT_TRUE(burnNew.IsActiveSelf());
  EXPECT_EQ(weapon.ammo.Get(), &fire2);

  // The template's default flight speed is 0.01, so the bullet has not reached a target 10 units
  // away after two frames and can still be counted. The template itself belongs to no scene and
  // does not add to the count.
  GunTarget& target = MakeTarget("Target", Vec3(0, 0, 10));
  weapon.Fire(target);
  Frames(2);
  EXPECT_EQ(Bullets("Fire2"), 1);

  // Authored callbacks select by the ability's number.
  ASSERT_TRUE(engine::TypeRegistry::Global().InvokeMethod(stub, "Select", engine::MethodArg(2)));
  // The 2 passed by method name arrives as Freeze: the Burn model goes, the frost model appears
  // and the ammunition changes, just as with a typed call.
  EXPECT_FALSE(burnNew.IsActiveSelf());
  EXPECT_TRUE(frost.IsActiveSelf());
  EXPECT_EQ(weapon.ammo.Get(), &ice);
  // Both selected abilities had a record, so neither the typed nor the by-name selection may have
  // warned.
  EXPECT_TRUE(Warnings().empty());
}

// An ability the weapon has no record for, with the complete warning expected for it.
struct MissingCase {
  WeaponAbility ability;
  const char* text;
};

class MissingAbilityTest : public MultiskinTest,
                           public ::testing::WithParamInterface<MissingCase> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingAbilityTest,
    ::testing::Values(MissingCase{WeaponAbility::Default, "Ability Default not found in weapon!"},
                      MissingCase{WeaponAbility::Freeze, "Ability Freeze not found in weapon!"},
                      MissingCase{WeaponAbility::Stone, "Ability Stone not found in weapon!"}),
    [](const ::testing::TestParamInfo<MissingCase>& param) {
      // GoogleTest needs unique, alphanumeric case names, and the ability's number gives one; the
      // Freeze case is named "2".
      return std::to_string(static_cast<int>(param.param.ability));
    });

TEST_P(MissingAbilityTest, AnAbilityWithoutARecordWarnsAndLeavesNoModelShown) {
  engine::SceneObject& flame = Skin("Flame", false);
  GenericAmmo& fire = AmmoTemplate("Fire");
  // Burn is the only record, so each ability in the case list misses the cache.
  MultiskinWeapon& weapon = MakeMultiskin({Record(WeaponAbility::Burn, flame, fire)});
  // Flame starts hidden, so it is shown first. Without this step the final check that it is hidden
  // would pass even if the weapon did nothing.
  weapon.OnWeaponAbilityChange(WeaponAbility::Burn);
  ASSERT_TRUE(flame.IsActiveSelf());

  weapon.OnWeaponAbilityChange(GetParam().ability);

  const std::vector<engine::LogEntry> entries = log_.Entries();
  // One entry in total means the successful change to Burn logged nothing and the miss logged
  // once. The assertion also stops the test before entries[0] is read from an empty list.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].level, engine::LogLevel::Warning);
  EXPECT_EQ(entries[0].text, GetParam().text);
  EXPECT_EQ(entries[0].contextId, weapon.GetInstanceId());
  // The old model is hidden even though the lookup fails, so a miss leaves the weapon with no
  // visible model but still able to use its last ammunition.
  EXPECT_FALSE(flame.IsActiveSelf());
  EXPECT_EQ(weapon.ammo.Get(), &fire);  // the previous ammunition stays
}

TEST_F(MultiskinTest, TheHoldersAbilityIsShownFromTheEndOfTheFirstFrame) {
  engine::SceneObject& flame = Skin("Flame", true);
  engine::SceneObject& frost = Skin("Frost", false);
  GenericAmmo& ice = AmmoTemplate("Ice");
  MultiskinWeapon& weapon = MakeMultiskin({Record(WeaponAbility::Burn, flame, AmmoTemplate("Fire")),
                                           Record(WeaponAbility::Freeze, frost, ice)});
  auto& stub = Create("Selector").AddComponent<Misc::WeaponSelectorStub>();
  std::vector<std::string> duringUpdate;
  // LateUpdate runs inside the frame, so this samples which model is visible before the frame
  // ends. The lambda holds references to locals, which stay alive because the frame is run within
  // this test.
  Create("Observer").AddComponent<LateObserver>().onLateUpdate = [&] {
    duringUpdate.push_back(frost.IsActiveSelf() ? "frost" : "flame");
  };

  weapon.Inject(&stub, Holder(WeaponAbility::Freeze));
  // Injection alone changes no model, even though the holder already has Freeze selected.
  EXPECT_TRUE(flame.IsActiveSelf());
  Frames(1);
  // The single frame gives a single sample, still "flame"; the switch to frost therefore happens
  // after LateUpdate.
  EXPECT_THAT(duringUpdate, ::testing::ElementsAre("flame"));
  EXPECT_FALSE(flame.IsActiveSelf());
  EXPECT_TRUE(frost.IsActiveSelf());
  EXPECT_EQ(weapon.ammo.Get(), &ice);

  // From then on it follows the selector.
  stub.Select(WeaponAbility::Burn);
  // A selection takes effect at once: no frame is run between the call and these checks.
  EXPECT_TRUE(flame.IsActiveSelf());
  EXPECT_FALSE(frost.IsActiveSelf());
}

TEST_F(MultiskinTest, TheContainerInjectsEveryWeaponOnceWithItsCollaborators) {
  // Drops the null collaborators bound by the fixture, so that the weapons below wake with the
  // real ones.
  kantrel::Injector::ResetForTesting();
  TapToShootHandler& handler = MakeHandler();
  auto& stub = Create("Selector").AddComponent<Misc::WeaponSelectorStub>();
  // The tap handler is injected too; it gets no camera rig in this scene. Bound before the
  // weapons wake: each injects itself then, and the scene pass injecting them again must not add
  // a second subscription.
  kantrel::Injector::Bind<CamController>(static_cast<CamController*>(nullptr));
  kantrel::Injector::Bind<TapToShootHandler>(&handler);
  kantrel::Injector::Bind<Misc::ISkinSelector>(&stub);
  kantrel::Injector::Bind<AbilitiesHolder>(Holder(WeaponAbility::Freeze));
  engine::SceneObject& frost = Skin("Frost", false);
  GenericWeapon& plain =
      MakeWeapon<GenericWeapon>(4, AmmoTemplate("Plain"), Nozzle("N0", Vec3(0.0f)));
  engine::Transform& droneNozzle = Nozzle("N1", Vec3(0.0f));
  // The author callback runs inside MakeWeapon, so capturing droneNozzle by reference is fine. The
  // same transform serves as the drone's main nozzle and as the one entry of its nozzle list.
  auto& drone =
      MakeWeapon<Weapon::DroneWeapon>(5, AmmoTemplate("Plain"), droneNozzle,
                                      [&](Weapon::DroneWeapon& w) { w.nozzles = {&droneNozzle}; });
  MultiskinWeapon& multi =
      MakeMultiskin({Record(WeaponAbility::Freeze, frost, AmmoTemplate("Ice"))});
  // Watching starts after the weapons have woken, so the lists hold only what is reported from
  // here on.
  std::vector<int>& plainReports = Watch(plain);
  std::vector<int>& droneReports = Watch(drone);
  std::vector<int>& multiReports = Watch(multi);

  kantrel::Injector::InjectAll(ActiveScene());
  // The streamed Errors()[0] is evaluated only when the check fails, that is, when there is at
  // least one error to index.
  EXPECT_TRUE(Errors().empty()) << Errors()[0];

  // One subscription each: switching shooting on refills each magazine once.
  handler.SetEnabled(false);
  // Each report equals its weapon's magazine size: 4, 5 and 8. A weapon subscribed twice would
  // report twice, for example 4, 4 for the plain one.
  handler.SetEnabled(true);
  EXPECT_THAT(plainReports, ::testing::ElementsAre(4));
  EXPECT_THAT(droneReports, ::testing::ElementsAre(5));
  EXPECT_THAT(multiReports, ::testing::ElementsAre(8));
  // Of the three weapons only the multi-skin one listens to the selector, and its two injections,
  // at wake-up and in the scene pass, leave one subscription.
  EXPECT_EQ(stub.AbilityChange().Count(), 1);

  // The holder's Freeze is applied at the end of the first frame, so frost cannot be checked
  // before one has run.
  Frames(1);
  EXPECT_TRUE(frost.IsActiveSelf());
}

}  // namespace
}  // namespace guns_test
