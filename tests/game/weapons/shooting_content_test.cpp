// A shooting range authored in a scene file: a tap at the screen position of a target goes
// through the UI event system to the tap handler, whose ray finds the target; a copy of an
// authored ammunition template flies from the gun's nozzle and ends in the target's Trigger.

#include <gtest/gtest.h>

#include "tests/support/expect_near.h"

#include <string>

#include "engine/assets/asset_library.h"
#include "engine/camera/camera.h"
#include "engine/render/debug_lines.h"
#include "engine/render/line_renderer.h"
#include "engine/ui/event_system.h"
#include "game/injection/injector.h"
#include "game/weapons/beam_laser_ammo.h"
#include "game/weapons/plasma_ammo.h"
#include "game/weapons/tap_to_shoot_handler.h"
#include "tests/game/weapons/weapons_fixture.h"

namespace weapons_test {
namespace {

using engine::Vec3;
using Weapon::Ammo::WeaponAbility;

std::string ContentDir() {
  return testing_support::SourceDir() + "/tests/game/weapons/content/";
}

class ShootingContentTest : public WeaponsTest {
 protected:
  // The runner lists the test module, which the container scans only on its first scan.
  ShootingContentTest() { kantrel::Injector::ResetForTesting(); }
  ~ShootingContentTest() override { kantrel::Injector::ResetForTesting(); }

  void LoadRange() {
    const int index = Eng().AddSceneSource(engine::AssetLibrary::FileSceneSource(
        "ShootingRange", ContentDir() + "shooting_range.json"));
    Eng().LoadSceneNow(index);
  }
  template <class T>
  T& Find(const std::string& object) {
    engine::SceneObject* o = ActiveScene().FindObject(object);
    if (o == nullptr) throw std::runtime_error("no object " + object);
    T* c = o->GetComponent<T>();
    if (c == nullptr) throw std::runtime_error("no component on " + object);
    return *c;
  }
  /// Taps where the main camera sees `world`.
  void TapAt(const Vec3& world) {
    const Vec3 screen = engine::Camera::Main()->WorldToScreenPoint(world);
    engine::EventSystem::Current().QueueTap({screen.x, screen.y});
  }
};

using testing_support::ExpectNear;

TEST_F(ShootingContentTest, ATapOnATargetEndsInItsTriggerWithAPlasmaBoltsHit) {
  LoadRange();
  auto& gun = Find<TestGun>("Player");
  auto& dummy = Find<TestShootTarget>("Dummy");
  const Vec3 nozzle = ActiveScene().FindObject("Nozzle")->GetTransform().GetPosition();
  const Vec3 aim = dummy.GetTransform().GetPosition();
  ASSERT_TRUE(gun.ammo);

  TapAt(aim);
  Frames(1);
  // The tap reached the handler, its ray found the dummy, and the gun spawned a bolt.
  EXPECT_EQ(gun.fired, 1);
  ASSERT_EQ(Named("Plasma Bolt").size(), 1u);
  auto* bolt = Named("Plasma Bolt")[0]->GetComponent<Weapon::Ammo::PlasmaAmmo>();
  ASSERT_NE(bolt, nullptr);
  EXPECT_NE(&bolt->GetSceneObject(), &gun.ammo->GetSceneObject());  // a copy, not the template
  EXPECT_EQ(bolt->target().Get(), static_cast<IShootTarget*>(&dummy));
  EXPECT_EQ(Named("Nozzle Flash").size(), 1u);
  ASSERT_EQ(engine::DebugLines::Current().Lines().size(), 1u);
  EXPECT_TRUE(dummy.hits.empty());

  // 30 units a second of scaled time from the nozzle to the dummy's centre.
  const float distance = glm::distance(nozzle, aim);
  const double seconds = RunUntil([&] { return !dummy.hits.empty(); });
  EXPECT_NEAR(seconds, distance / 30.0f, 2 * kFrame);
  ASSERT_EQ(dummy.hits.size(), 1u);
  const Weapon::WeaponHit& hit = dummy.hits[0];
  ExpectNear(hit.dst, aim);
  ExpectNear(hit.pos, nozzle);
  ExpectNear(hit.dir, glm::normalize(aim - nozzle));
  EXPECT_FLOAT_EQ(hit.impulse, 2);
  EXPECT_EQ(hit.handler, WeaponAbility::Default);

  ASSERT_EQ(Named("Hit Splash").size(), 1u);
  ExpectNear(Named("Hit Splash")[0]->GetTransform().GetPosition(), aim);
  EXPECT_TRUE(Named("Plasma Bolt").empty());
  EXPECT_TRUE(Errors().empty()) << Errors()[0];
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(ShootingContentTest, AnAuthoredBeamLaserHitsAtOnceWithItsPushAndAbility) {
  LoadRange();
  auto& gun = Find<TestGun>("Player");
  auto& dummy = Find<TestShootTarget>("Dummy");
  engine::SceneObject& laser =
      engine::AssetLibrary::Current().LoadTemplate(ContentDir() + "beam_laser_ammo.json");
  gun.ammo = laser.GetComponent<Weapon::Ammo::GenericAmmo>();
  const Vec3 nozzle = ActiveScene().FindObject("Nozzle")->GetTransform().GetPosition();
  const Vec3 aim = dummy.GetTransform().GetPosition();

  TapAt(aim);
  Frames(1);
  EXPECT_EQ(gun.fired, 1);
  ASSERT_EQ(Named("Beam").size(), 1u);
  engine::Ref<engine::LineRenderer> beam(Named("Beam")[0]->GetComponent<engine::LineRenderer>());
  EXPECT_TRUE(dummy.hits.empty());
  Frames(1);
  ASSERT_EQ(dummy.hits.size(), 1u);
  EXPECT_FLOAT_EQ(dummy.hits[0].impulse, 6);
  EXPECT_EQ(dummy.hits[0].handler, WeaponAbility::Freeze);
  ExpectNear(dummy.hits[0].dst, aim);
  ASSERT_TRUE(beam);
  ASSERT_EQ(beam->positions.size(), 2u);
  ExpectNear(beam->positions[0], nozzle);
  ExpectNear(beam->positions[1], aim);
  EXPECT_TRUE(Named("Freeze Laser").empty());

  Seconds(0.6);  // 0.25 s opaque, 0.25 s fading
  EXPECT_FALSE(beam);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(ShootingContentTest, ATapBesideTheTargetSendsTheBoltToTheBackdrop) {
  LoadRange();
  auto& gun = Find<TestGun>("Player");
  auto& dummy = Find<TestShootTarget>("Dummy");
  TapAt(dummy.GetTransform().GetPosition() + Vec3(3, 0, 0));
  Frames(1);
  EXPECT_EQ(gun.fired, 1);
  Seconds(3.0);
  EXPECT_TRUE(dummy.hits.empty());
  EXPECT_TRUE(Named("Plasma Bolt").empty());
  EXPECT_TRUE(Named("Hit Splash").empty());
  EXPECT_EQ(Named("Nozzle Flash").size(), 1u);
}

}  // namespace
}  // namespace weapons_test
