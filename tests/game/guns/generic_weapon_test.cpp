// The generic weapon: the magazine and its AmmoChanged rule, refused requests, the two frame
// ends from a request (and from a tap) to the spawned bullet, and where the bullet goes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/runtime/engine.h"
#include "engine/ui/pointer_event_data.h"
#include "game/player/cam_controller.h"
#include "tests/game/guns/guns_fixture.h"

namespace guns_test {
namespace {

using engine::Vec3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Weapon::GenericWeapon;

TEST_F(GunsTest, AWatchedMagazineRunsDryAndShootingBackOnRefillsIt) {
  TapToShootHandler& handler = MakeHandler();
  GunTarget& target = MakeTarget("Target", Vec3(0, 0, 10));
  GenericWeapon& weapon =
      MakeWeapon<GenericWeapon>(8, AmmoTemplate(), Nozzle("Nozzle", Vec3(0.0f)));
  weapon.Inject(&handler);
  std::vector<int>& reports = Watch(weapon);
  EXPECT_EQ(weapon.Ammo(), 8);

  // One request per frame: each spends its bullet two frame ends after it was made.
  for (int i = 0; i < 8; ++i) {
    ASSERT_TRUE(weapon.HasAmmo()) << i;
    weapon.Fire(target);
    Frames(1);
  }
  Frames(2);
  EXPECT_THAT(reports, ElementsAre(7, 6, 5, 4, 3, 2, 1, 0));
  EXPECT_FALSE(weapon.HasAmmo());
  EXPECT_EQ(Bullets(), 8);

  // Empty: requests start nothing.
  weapon.Fire(target);
  weapon.Fire(Vec3(0, 0, 1), 20.0f);
  EXPECT_EQ(weapon.RunningRoutineCount(), 0);
  Frames(3);
  EXPECT_EQ(Bullets(), 8);
  EXPECT_EQ(reports.size(), 8u);

  // Switching shooting off changes nothing; switching it on refills.
  handler.SetEnabled(false);
  EXPECT_EQ(reports.size(), 8u);
  handler.SetEnabled(true);
  EXPECT_EQ(reports.back(), 8);
  EXPECT_EQ(weapon.Ammo(), 8);
  weapon.Fire(target);
  Frames(2);
  EXPECT_EQ(reports.back(), 7);
  EXPECT_EQ(Bullets(), 9);
}

TEST_F(GunsTest, AnUnwatchedWeaponNeverRunsDry) {
  GunTarget& target = MakeTarget("Target", Vec3(0, 0, 10));
  GenericWeapon& weapon =
      MakeWeapon<GenericWeapon>(3, AmmoTemplate(), Nozzle("Nozzle", Vec3(0.0f)));
  for (int i = 0; i < 10; ++i) {
    weapon.Fire(target);
    weapon.Fire(Vec3(0, 0, 1), 5.0f);
    Frames(1);
  }
  Frames(2);
  EXPECT_EQ(Bullets(), 20);
  EXPECT_EQ(weapon.Ammo(), 3);
  EXPECT_TRUE(weapon.HasAmmo());
}

TEST_F(GunsTest, ADisabledTargetIsRefusedWithoutSpendingAnything) {
  GunTarget& target = MakeTarget("Target", Vec3(0, 0, 10));
  target.SetEnabled(false);
  GenericWeapon& weapon =
      MakeWeapon<GenericWeapon>(8, AmmoTemplate(), Nozzle("Nozzle", Vec3(0.0f)));
  std::vector<int>& reports = Watch(weapon);

  weapon.Fire(target);
  EXPECT_EQ(weapon.RunningRoutineCount(), 0);
  Frames(3);
  EXPECT_THAT(reports, IsEmpty());
  EXPECT_EQ(weapon.Ammo(), 8);
  EXPECT_EQ(Bullets(), 0);
}

TEST_F(GunsTest, ARefillWhileAShotIsPendingIsSpentFrom) {
  GunTarget& target = MakeTarget("Target", Vec3(0, 0, 10));
  GenericWeapon& weapon =
      MakeWeapon<GenericWeapon>(1, AmmoTemplate(), Nozzle("Nozzle", Vec3(0.0f)));
  std::vector<int>& reports = Watch(weapon);
  weapon.magSize = 5;
  weapon.Fire(target);
  weapon.ResetAmmo();
  Frames(2);
  EXPECT_THAT(reports, ElementsAre(5, 4));
  EXPECT_EQ(Bullets(), 1);
}

struct LastBulletCase {
  const char* name;
  int framesBetween;  // between the two requests
};

class LastBulletTest : public GunsTest, public ::testing::WithParamInterface<LastBulletCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, LastBulletTest,
                         ::testing::Values(LastBulletCase{"SameFrame", 0},
                                           LastBulletCase{"ConsecutiveFrames", 1}),
                         [](const ::testing::TestParamInfo<LastBulletCase>& param) {
                           return std::string(param.param.name);
                         });

// Both requests pass the magazine test on the last bullet; the one that comes due second finds
// the magazine empty and is dropped, so the count never goes below 0.
TEST_P(LastBulletTest, TwoRequestsOnTheLastBulletFireOnce) {
  GunTarget& target = MakeTarget("Target", Vec3(0, 0, 10));
  GenericWeapon& weapon =
      MakeWeapon<GenericWeapon>(1, AmmoTemplate(), Nozzle("Nozzle", Vec3(0.0f)));
  std::vector<int>& reports = Watch(weapon);

  weapon.Fire(target);
  Frames(GetParam().framesBetween);
  weapon.Fire(Vec3(0, 0, 1), 10.0f);
  EXPECT_EQ(weapon.RunningRoutineCount(), 2);
  Frames(4);

  EXPECT_THAT(reports, ElementsAre(0));
  EXPECT_EQ(weapon.Ammo(), 0);
  EXPECT_EQ(Bullets(), 1);
}

TEST_F(GunsTest, AShotAtATargetDestroyedWhileItWaitsIsDroppedUnspent) {
  GunTarget& target = MakeTarget("Target", Vec3(0, 0, 10));
  GenericWeapon& weapon =
      MakeWeapon<GenericWeapon>(8, AmmoTemplate(), Nozzle("Nozzle", Vec3(0.0f)));
  std::vector<int>& reports = Watch(weapon);
  weapon.Fire(target);
  engine::Destroy(&target.GetSceneObject());
  Frames(3);
  EXPECT_THAT(reports, IsEmpty());
  EXPECT_EQ(Bullets(), 0);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(GunsTest, TheBulletLeavesTheNozzleForTheTargetEvenWhenItWasDisabledMeanwhile) {
  engine::Transform& nozzle = Nozzle("Nozzle", Vec3(1, 2, 0), Vec3(0, 30, 0));
  GunTarget& target = MakeTarget("Target", Vec3(1, 2, 6));
  GenericWeapon& weapon =
      MakeWeapon<GenericWeapon>(8, AmmoTemplate("Bullet", false, 20.0f), nozzle);
  weapon.Fire(target);
  target.SetEnabled(false);  // the target is not tested again when the shot comes due
  Frames(2);

  ASSERT_EQ(Bullets(), 1);
  const engine::Transform& bullet = Named("Bullet")[0]->GetTransform();
  EXPECT_LT(glm::distance(bullet.GetPosition(), nozzle.GetPosition()), 1e-5f);
  EXPECT_LT(engine::math::Angle(bullet.GetRotation(), nozzle.GetRotation()), 0.01f);

  Seconds(0.35);  // six units at 20 per second
  ASSERT_EQ(target.hits.size(), 1u);
  EXPECT_LT(glm::distance(target.hits[0].pos, nozzle.GetPosition()), 1e-5f);
  EXPECT_LT(glm::distance(target.hits[0].dst, Vec3(1, 2, 6)), 1e-5f);
}

TEST_F(GunsTest, AShotIntoNowhereFliesFromTheNozzleAlongTheDirection) {
  engine::Transform& nozzle = Nozzle("Nozzle", Vec3(0, 1, 0));
  GunTarget& bystander = MakeTarget("Bystander", Vec3(0, 1, 3));
  GenericWeapon& weapon = MakeWeapon<GenericWeapon>(8, AmmoTemplate("Bolt", false, 100.0f), nozzle);
  std::vector<int>& reports = Watch(weapon);
  weapon.Fire(Vec3(0, 0, 1), 6.0f);
  Frames(2);
  EXPECT_THAT(reports, ElementsAre(7));
  ASSERT_EQ(Bullets("Bolt"), 1);
  Seconds(0.2);
  EXPECT_EQ(Bullets("Bolt"), 0);  // flown and gone
  EXPECT_THAT(bystander.hits, IsEmpty());
}

// A tap processed after the update of frame N: the bullet is spent and spawned at the end of
// frame N+1, not before (not even in that frame's after-update) and not a frame later.
class TapTimingTest : public GunsTest, public ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(Cases, TapTimingTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return std::string(param.param ? "OnATarget" : "IntoTheSky");
                         });

TEST_P(TapTimingTest, FromATapToTheBulletTwoFrameEndsPass) {
  auto& camera = Create("Main Camera").AddComponent<engine::Camera>();
  camera.isMain = true;
  auto& rig = Create("Rig").AddComponent<CamController>();
  rig.current = &camera;
  engine::SceneObject& box = Create("Box");
  box.GetTransform().SetPosition(Vec3(0, 0, 10));
  box.SetLayer(engine::Physics::NameToLayer("Default"));
  box.AddComponent<engine::BoxCollider>();
  GunTarget& target = box.AddComponent<GunTarget>();

  TapToShootHandler& handler = MakeHandler();
  handler.Inject(&rig);
  GenericWeapon& weapon =
      MakeWeapon<GenericWeapon>(8, AmmoTemplate(), Nozzle("Nozzle", Vec3(0, -1, 0)));
  weapon.Inject(&handler);
  std::vector<int>& reports = Watch(weapon);
  // Stands in for the player character, which fires the weapon on the handler's reports.
  handler.Shot.Subscribe([&weapon](IShootTarget& t) { weapon.Fire(t); });
  handler.ShotNowhere.Subscribe([&weapon](Vec3 d, float distance) { weapon.Fire(d, distance); });
  std::vector<int> seenAfterUpdate;
  Create("Observer").AddComponent<LateObserver>().onLateUpdate = [&] {
    seenAfterUpdate.push_back(Bullets());
  };
  Frames(1);
  seenAfterUpdate.clear();

  engine::PointerEventData tap;
  const Vec3 aim = GetParam() ? camera.WorldToScreenPoint(target.GetTransform().GetPosition())
                              : Vec3(camera.pixelWidth / 2.0f, camera.pixelHeight - 1.0f, 0);
  tap.position = engine::Vec2(aim.x, aim.y);
  tap.pressPosition = tap.position;
  handler.OnPointerClick(tap);

  Frames(1);  // frame N: the tap becomes a request
  EXPECT_EQ(Bullets(), 0);
  EXPECT_THAT(reports, IsEmpty());
  Frames(1);  // frame N+1
  EXPECT_EQ(Bullets(), 1);
  EXPECT_THAT(reports, ElementsAre(7));
  EXPECT_THAT(seenAfterUpdate, ElementsAre(0, 0));
}

}  // namespace
}  // namespace guns_test
