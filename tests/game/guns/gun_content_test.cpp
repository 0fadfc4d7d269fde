// Authored weapons and hit maps: every field the content sets reaches the components, and a hit
// map entry finds its shoot target.

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/reflect/type_registry.h"
#include "game/weapons/drone_weapon.h"
#include "game/weapons/generic_weapon.h"
#include "game/weapons/multiskin_weapon.h"
#include "game/weapons/trigger_callback_pair.h"
#include "game/weapons/weapon_selector_stub.h"
#include "tests/game/guns/guns_fixture.h"
#include "tests/support/probe.h"

namespace guns_test {
namespace {

using engine::Vec3;
using HitTarget = Weapon::TriggerCallbackPair::HitTarget;

/// Holds a hit map the way an enemy does.
class HitMap : public engine::Behaviour {
 public:
  // Public so that the registry can bind it by member pointer; scene loading fills it and the test
  // reads it back.
  std::vector<Weapon::TriggerCallbackPair> pairs;
};

// The registry is shared by the whole process while the fixture is constructed again for each
// test, so the once flag keeps repeated constructions from registering the same types twice.
void RegisterContentTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto& registry = engine::TypeRegistry::Global();
    testing_support::RegisterTestTypes();
    registry.SetModule("Tests.Guns");
    registry.Component<HitMap>("Tests.Guns.HitMap")
        .Base<engine::Behaviour>()
        .Field("pairs", &HitMap::pairs);
  });
}

// References go by "id", whereas the test looks objects up by "name". An id may sit on a component
// (bullet) or on an object (muzzle), and it may be used before its declaration: Enemy's pairs
// mention head and torso ahead of the children that define them. Multi shares Gun's muzzle.
constexpr const char* kArmoury = R"({
  "name": "Armoury",
  "objects": [
    {"name": "Bullet", "id": "bulletObject", "active": false, "components": [
      {"type": "Weapon.Ammo.GenericAmmo", "id": "bullet"}]},
    {"name": "Gun", "children": [
        {"name": "Muzzle", "id": "muzzle", "transform": {"position": [0, 0, 1]}}],
     "components": [{"type": "Weapon.GenericWeapon", "fields": {
        "ammo": {"ref": "bullet"}, "magSize": 3, "nozzle": {"ref": "muzzle"}}}]},
    {"name": "Drone", "children": [{"name": "M0", "id": "m0"}, {"name": "M1", "id": "m1"}],
     "components": [{"type": "Weapon.DroneWeapon", "fields": {
        "ammo": {"ref": "bullet"}, "nozzles": [{"ref": "m0"}, {"ref": "m1"}]}}]},
    {"name": "Multi", "children": [{"name": "FrostSkin", "id": "frost", "active": false}],
     "components": [{"type": "Weapon.MultiskinWeapon", "fields": {
        "ammo": {"ref": "bullet"}, "magSize": 6, "nozzle": {"ref": "muzzle"},
        "modes": [{"key": "Freeze", "mesh": {"ref": "frost"}, "ammoTemplate": {"ref": "bullet"}},
                  {"key": 3, "mesh": null, "ammoTemplate": {"ref": "bullet"}}]}}]},
    {"name": "Selector", "components": [{"type": "Misc.WeaponSelectorStub"}]},
    {"name": "Enemy",
     "components": [{"type": "Tests.Guns.HitMap", "fields": {"pairs": [
        {"key": "Head", "target": {"ref": "head"}}, {"key": "Body", "target": {"ref": "torso"}}]}}],
     "children": [
        {"name": "Head", "id": "head", "components": [{"type": "Tests.ShootTarget"}]},
        {"name": "Torso", "id": "torso"}]}
  ]
})";

class GunContentTest : public GunsTest {
 protected:
  // Registration has to precede the test body, because the loader meets HitMap only as a type name
  // in the text.
  GunContentTest() { RegisterContentTypes(); }
  template <class T>
  T& Only() {
    // An ASSERT cannot be used in a function that returns a value, so a wrong count is recorded
    // without stopping. With none found, at(0) then throws instead of reading past the end; with
    // several, the first is returned.
    std::vector<T*> found = ActiveScene().FindComponents<T>();
    EXPECT_EQ(found.size(), 1u);
    return *found.at(0);
  }
};

TEST_F(GunContentTest, AuthoredWeaponsAndHitMapsLoadWithEveryField) {
  engine::AssetLibrary::Current().LoadSceneText(kArmoury, "armoury.json", ActiveScene());
  // The bullet's object is authored inactive, so this lookup relies on inactive objects being
  // searched too.
  auto* bullet = ActiveScene().FindComponents<Weapon::Ammo::GenericAmmo>().at(0);
  engine::Transform& muzzle = ActiveScene().FindObject("Muzzle")->GetTransform();

  std::vector<Weapon::GenericWeapon*> weapons =
      ActiveScene().FindComponents<Weapon::GenericWeapon>();
  // The query also matches derived types: Gun, Drone and Multi make three. Gun is authored first
  // and is therefore expected at index 0.
  ASSERT_EQ(weapons.size(), 3u);
  Weapon::GenericWeapon& gun = *weapons[0];
  EXPECT_EQ(gun.ammo.Get(), bullet);
  EXPECT_EQ(gun.magSize, 3);
  // The magazine is filled from magSize at wake-up, so 3 here shows that the fields were set
  // before the weapon woke.
  EXPECT_EQ(gun.Ammo(), 3);
  EXPECT_EQ(gun.nozzle.Get(), &muzzle);

  auto& drone = Only<Weapon::DroneWeapon>();
  // Drone authors no magSize, so 8 is the default that loading must leave alone.
  EXPECT_EQ(drone.magSize, 8);
  ASSERT_EQ(drone.nozzles.size(), 2u);
  EXPECT_EQ(drone.nozzles[1].Get(), &ActiveScene().FindObject("M1")->GetTransform());

  auto& multi = Only<Weapon::MultiskinWeapon>();
  EXPECT_EQ(multi.Ammo(), 6);
  ASSERT_EQ(multi.modes.size(), 2u);
  EXPECT_EQ(multi.modes[0].key, Weapon::Ammo::WeaponAbility::Freeze);
  EXPECT_EQ(multi.modes[0].mesh.Get(), ActiveScene().FindObject("FrostSkin"));
  // The first key was written as a name and this one as the number 3; both forms must end up as
  // the enumerator.
  EXPECT_EQ(multi.modes[1].key, Weapon::Ammo::WeaponAbility::Stone);
  EXPECT_EQ(multi.modes[1].ammoTemplate.Get(), bullet);
  // Two distinct keys give two entries; the null mesh of the second record does not drop it.
  EXPECT_EQ(multi.Cache().size(), 2u);

  // The stand-alone selector drives the authored multi-skin weapon.
  multi.Inject(&Only<Misc::WeaponSelectorStub>(), nullptr);
  Only<Misc::WeaponSelectorStub>().Select(Weapon::Ammo::WeaponAbility::Freeze);
  // FrostSkin was authored inactive and no abilities holder was given, so only the selection can
  // have switched it on.
  EXPECT_TRUE(ActiveScene().FindObject("FrostSkin")->IsActiveSelf());

  const std::vector<Weapon::TriggerCallbackPair>& pairs = Only<HitMap>().pairs;
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0].Key(), HitTarget::Head);
  EXPECT_EQ(pairs[0].Target(), ActiveScene().FindObject("Head")->GetComponent<IShootTarget>());
  EXPECT_NE(pairs[0].Target(), nullptr);
  EXPECT_EQ(pairs[1].Key(), HitTarget::Body);
  EXPECT_EQ(pairs[1].Target(), nullptr);  // the torso carries no shoot target
}

// The pair is built from a component but holds on to its scene object, which is what lets it
// outlive the component.
TEST_F(GunsTest, AHitMapEntryKeepsTheTargetsObjectAndLooksTheTargetUpAtEveryRead) {
  GunTarget& torso = MakeTarget("Torso", Vec3(0.0f));
  const Weapon::TriggerCallbackPair pair(HitTarget::Body, torso);
  EXPECT_EQ(pair.Key(), HitTarget::Body);
  EXPECT_EQ(pair.target.Get(), &torso.GetSceneObject());
  EXPECT_EQ(pair.Target(), &torso);

  // Only the component goes; its object stays in the scene. The torso reference dangles from here
  // on and must not be used again.
  Eng().DestroyImmediate(&torso);
  EXPECT_EQ(pair.target.Get(), ActiveScene().FindObject("Torso"));
  EXPECT_EQ(pair.Target(), nullptr);

  // The pair is const and was not touched, so finding the replacement proves that no earlier
  // result, not even the null one, was cached.
  GunTarget& replacement = ActiveScene().FindObject("Torso")->AddComponent<GunTarget>();
  EXPECT_EQ(pair.Target(), &replacement);
}

}  // namespace
}  // namespace guns_test
