// The drone weapon: its muzzles are used in request order, refused requests included; a shot
// leaves from the muzzle that is current when it comes due.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "game/weapons/drone_weapon.h"
#include "tests/game/guns/guns_fixture.h"

namespace guns_test {
namespace {

using engine::Vec3;
using Weapon::DroneWeapon;

TEST_F(GunsTest, DroneMuzzlesTakeTurnsInRequestOrderRefusedRequestsIncluded) {
  engine::Transform& first = Nozzle("Muzzle0", Vec3(0, 0, 0));
  engine::Transform& second = Nozzle("Muzzle1", Vec3(10, 0, 0));
  engine::Transform& third = Nozzle("Muzzle2", Vec3(20, 0, 0));
  GunTarget& target = MakeTarget("Target", Vec3(0, 0, 30));
  GunTarget& disabled = MakeTarget("Disabled", Vec3(0, 0, 30));
  disabled.SetEnabled(false);
  DroneWeapon& drone = MakeWeapon<DroneWeapon>(3, AmmoTemplate(), first, [&](DroneWeapon& w) {
    w.nozzles = {&first, &second, &third};
  });
  std::vector<int>& reports = Watch(drone);

  // Each request's bullet is out before the next request is made.
  auto request = [&](IShootTarget& at) {
    drone.Fire(at);
    Frames(2);
  };
  request(target);    // muzzle 0
  request(target);    // muzzle 1
  request(disabled);  // muzzle 2, refused: disabled target
  request(target);    // muzzle 0, the last bullet
  request(target);    // muzzle 1, refused: empty
  drone.ResetAmmo();
  request(target);    // muzzle 2
  request(disabled);  // muzzle 0, refused
  request(disabled);  // muzzle 1, refused
  EXPECT_EQ(drone.NozzleIdx(), 8);
  EXPECT_EQ(drone.nozzle.Get(), &second);

  // A shot into nowhere leaves from the muzzle the last aimed request chose.
  drone.Fire(Vec3(0, 0, 1), 40.0f);
  Frames(2);

  std::vector<float> from;
  for (engine::SceneObject* bullet : Named("Bullet"))
    from.push_back(bullet->GetTransform().GetPosition().x);
  EXPECT_THAT(from, ::testing::ElementsAre(0.0f, 10.0f, 0.0f, 20.0f, 10.0f));
  EXPECT_THAT(reports, ::testing::ElementsAre(2, 1, 0, 3, 2, 1));
  EXPECT_EQ(drone.NozzleIdx(), 8);
}

TEST_F(GunsTest, ADroneShotLeavesFromTheMuzzleCurrentWhenItComesDue) {
  engine::Transform& first = Nozzle("Muzzle0", Vec3(0, 0, 0));
  engine::Transform& second = Nozzle("Muzzle1", Vec3(10, 0, 0));
  GunTarget& target = MakeTarget("Target", Vec3(0, 0, 30));
  DroneWeapon& drone = MakeWeapon<DroneWeapon>(8, AmmoTemplate(), first, [&](DroneWeapon& w) {
    w.nozzles = {&first, &second};
  });
  drone.Fire(target);  // muzzle 0 ...
  Frames(1);
  drone.Fire(target);  // ... but muzzle 1 is current when both shots come due
  Frames(3);
  std::vector<float> from;
  for (engine::SceneObject* bullet : Named("Bullet"))
    from.push_back(bullet->GetTransform().GetPosition().x);
  EXPECT_THAT(from, ::testing::ElementsAre(10.0f, 10.0f));
}

TEST_F(GunsTest, ADroneWithoutMuzzlesFiresFromItsNozzle) {
  engine::Transform& nozzle = Nozzle("Nozzle", Vec3(5, 0, 0));
  GunTarget& target = MakeTarget("Target", Vec3(0, 0, 30));
  DroneWeapon& drone = MakeWeapon<DroneWeapon>(3, AmmoTemplate(), nozzle);
  drone.Fire(target);
  Frames(2);
  ASSERT_EQ(Bullets(), 1);
  EXPECT_FLOAT_EQ(Named("Bullet")[0]->GetTransform().GetPosition().x, 5.0f);
  EXPECT_EQ(drone.NozzleIdx(), 1);
}

}  // namespace
}  // namespace guns_test
