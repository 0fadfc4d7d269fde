// Ammunition: flight timing in scaled time against effect removal and laser lifetimes in real
// time, the hit record of every kind, splashes on accepted hits, and shots into nowhere.

#include <gtest/gtest.h>

#include "tests/support/expect_near.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/runtime/time.h"
#include "game/weapons/acid_laser_ammo.h"
#include "game/weapons/beam_laser_ammo.h"
#include "game/weapons/generic_ammo.h"
#include "game/weapons/generic_laser_ammo.h"
#include "game/weapons/plasma_ammo.h"
#include "tests/game/weapons/weapons_fixture.h"

namespace weapons_test {
namespace {

using engine::Vec3;
using Weapon::WeaponHit;
using Weapon::Ammo::AcidLaserAmmo;
using Weapon::Ammo::BeamLaserAmmo;
using Weapon::Ammo::GenericAmmo;
using Weapon::Ammo::GenericLaserAmmo;
using Weapon::Ammo::PlasmaAmmo;
using Weapon::Ammo::WeaponAbility;

using testing_support::ExpectNear;

/// A plasma bolt that notes every step of its flight.
class RecordingPlasma : public PlasmaAmmo {
 public:
  struct Step {
    Vec3 position;
    Vec3 direction;
    float distance;
    Vec3 moved;  // where the bolt's own transform is after the step
  };
  // Null means that nothing is recorded. The vector belongs to the test and must outlive the
  // piece's flight.
  std::vector<Step>* steps = nullptr;

 protected:
  void SetWorldPosition(const Vec3& position, const Vec3& direction, float distance) override {
    // The base class moves the bolt first, so that the transform read below is the one after this
    // step.
    PlasmaAmmo::SetWorldPosition(position, direction, distance);
    if (steps != nullptr)
      steps->push_back({position, direction, distance, GetTransform().GetPosition()});
  }
};

class AmmoTest : public WeaponsTest {
 protected:
  // Every piece gets the same object name, so Named("Piece") tells whether any is left. The
  // position given here is the object's own; the start of a flight is passed to Shot separately.
  template <class T>
  T& Piece(const Vec3& at = Vec3(0.0f)) {
    engine::SceneObject& object = Create("Piece");
    object.GetTransform().SetPosition(at);
    return object.AddComponent<T>();
  }
  /// Real seconds from now until `target` has been given a hit.
  double SecondsUntilHit(const TestShootTarget& target) {
    // Looks only at whether the list is empty, so it measures the first hit and needs a target
    // that has not been hit yet.
    return RunUntil([&] { return !target.hits.empty(); });
  }
};

// The expected real time is distance / flySpeed / timeScale: 30 / 40 / 2 gives 0.375 s, and 10 /
// 20 / 0.5 gives 1 s. Each case fires one piece at its own target and checks both the moment of
// the hit and the removal of the piece.
TEST_F(AmmoTest, FlightTakesDistanceOverFlySpeedInScaledTime) {
  struct Case {
    float flySpeed;
    float distance;
    float timeScale;
    double realSeconds;
  };
  const std::vector<Case> cases = {
      {20, 10, 1.0f, 0.5},
      {20, 10, 0.5f, 1.0},  // a slower clock slows the flight
      {5, 10, 1.0f, 2.0},
      {40, 30, 2.0f, 0.375},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flySpeed " << c.flySpeed << ", distance " << c.distance
                                    << ", time scale " << c.timeScale);
    engine::Time::SetTimeScale(c.timeScale);
    auto& target = MakeTarget("Target", {0, 0, c.distance});
    auto& piece = Piece<GenericAmmo>();
    piece.flySpeed = c.flySpeed;
    // The piece destroys itself on its hit, so the plain reference may not be used after that;
    // this handle turns false instead.
    engine::Ref<GenericAmmo> ref(&piece);
    piece.Shot(Vec3(0.0f), target);
    EXPECT_TRUE(target.hits.empty());

    const double seconds = SecondsUntilHit(target);
    EXPECT_GE(seconds, c.realSeconds - 1e-4);
    // A hit can land only on a frame, so it may come up to a frame late; the lower bound leaves
    // room for rounding alone.
    EXPECT_LE(seconds, c.realSeconds + 1.5 * kFrame);
    ASSERT_EQ(target.hits.size(), 1u);
    // The piece has removed itself by the end of the frame of its hit.
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Named("Piece").empty());
    engine::Destroy(&target.GetSceneObject());
    // Runs a frame after the destruction, before the next case makes a target with the same name.
    Frames(1);
  }
}

TEST_F(AmmoTest, InstantHitsLandAtTheNextTweenUpdateWhateverTheDistance) {
  struct Case {
    const char* kind;
    // A factory rather than a finished piece, so that each piece comes into being in its own case
    // and Named("Piece") is not crowded by the others.
    std::function<GenericAmmo&()> make;
    bool instant;
  };
  const std::vector<Case> cases = {
      {"authored instant",
       [&]() -> GenericAmmo& {
         auto& p = Piece<GenericAmmo>();
         p.instantHit = true;
         return p;
       },
       true},
      {"beam laser", [&]() -> GenericAmmo& { return Piece<BeamLaserAmmo>(); }, true},
      {"acid laser", [&]() -> GenericAmmo& { return Piece<AcidLaserAmmo>(); }, true},
      // Only the two laser kinds force it; the plain laser flies at its speed.
      {"plain laser", [&]() -> GenericAmmo& { return Piece<GenericLaserAmmo>(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // At 100 units and a speed of 50 a real flight takes 2 s, so a hit after a single frame can
    // come only from an instant piece.
    auto& target = MakeTarget("Target", {0, 0, 100});
    GenericAmmo& piece = c.make();
    piece.flySpeed = 50;
    // Checked before Shot: the beam and acid lasers have the flag set from their creation, without
    // the test touching it.
    EXPECT_EQ(piece.instantHit, c.instant);
    piece.Shot(Vec3(0.0f), target);
    EXPECT_TRUE(target.hits.empty());  // never inside the call that launched it
    Frames(1);
    EXPECT_EQ(target.hits.size(), c.instant ? 1u : 0u);
    if (!c.instant) {
      // One frame plus 2.1 s passes the 2 s that the plain laser needs.
      Seconds(2.1);
      EXPECT_EQ(target.hits.size(), 1u);
    }
    engine::Destroy(&target.GetSceneObject());
    Frames(1);
  }
}

// The record must name the target's place, the point of launch and the unit direction between
// them: from (1, 2, -1) to (4, 2, 3) is (3, 0, 4) with length 5, hence (0.6, 0, 0.8). The pieces
// themselves stand at the origin, so a record built from their transform would not match.
TEST_F(AmmoTest, EachKindDeliversItsHitRecord) {
  struct Case {
    const char* kind;
    std::function<GenericAmmo&()> make;
    float impulse;
    WeaponAbility handler;
  };
  const std::vector<Case> cases = {
      {"generic",
       [&]() -> GenericAmmo& {
         auto& p = Piece<GenericAmmo>();
         p.impulse = 3;
         return p;
       },
       3, WeaponAbility::Default},
      {"plasma",
       [&]() -> GenericAmmo& {
         auto& p = Piece<PlasmaAmmo>();
         p.impulse = 2.5f;
         return p;
       },
       2.5f, WeaponAbility::Default},
      {"plain laser",
       [&]() -> GenericAmmo& {
         auto& p = Piece<GenericLaserAmmo>();
         p.impulse = 4;
         return p;
       },
       4, WeaponAbility::Default},
      {"beam laser",
       [&]() -> GenericAmmo& {
         auto& p = Piece<BeamLaserAmmo>();
         // Set to differ from hitImpulse, which is the value this kind reports; the ability it
         // carries arrives as the handler of the hit.
         p.impulse = 3;
         p.hitImpulse = 8;
         p.abilty = WeaponAbility::Freeze;
         return p;
       },
       8, WeaponAbility::Freeze},
      {"acid laser",
       [&]() -> GenericAmmo& {
         auto& p = Piece<AcidLaserAmmo>();
         // Given a value that must not show up: the acid laser reports an impulse of zero.
         p.impulse = 3;
         return p;
       },
       0, WeaponAbility::Default},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    auto& target = MakeTarget("Target", {4, 2, 3});
    GenericAmmo& piece = c.make();
    piece.flySpeed = 100;
    piece.Shot(Vec3(1, 2, -1), target);
    SecondsUntilHit(target);
    ASSERT_EQ(target.hits.size(), 1u);
    const WeaponHit& hit = target.hits[0];
    ExpectNear(hit.dst, {4, 2, 3});
    ExpectNear(hit.pos, {1, 2, -1});
    ExpectNear(hit.dir, {0.6f, 0, 0.8f});
    EXPECT_FLOAT_EQ(hit.impulse, c.impulse);
    EXPECT_EQ(hit.handler, c.handler);
    engine::Destroy(&target.GetSceneObject());
    Frames(1);
  }
}

// Only the plasma bolt moves its own transform. With out-quad easing the share covered at half the
// time is 1 - 0.5 * 0.5 = 0.75, or 7.5 of 10 units; the bolt still does 10 units a second there,
// so the tolerance of 0.3 covers about 0.03 s.
TEST_F(AmmoTest, APlasmaBoltTravelsTheEasedPathWhileAPlainPieceStaysPut) {
  auto& target = MakeTarget("Target", {0, 0, 10});
  auto& bolt = Piece<PlasmaAmmo>({0, 0, 0});
  auto& plain = Piece<GenericAmmo>({0, 3, 0});
  bolt.flySpeed = plain.flySpeed = 10;  // one second each
  bolt.Shot(Vec3(0.0f), target);
  plain.Shot(Vec3(0, 3, 0), target);

  Seconds(0.5);
  // Out-quad easing: three quarters of the way at half the time.
  ExpectNear(bolt.GetTransform().GetPosition(), {0, 0, 7.5f}, 0.3f);
  ExpectNear(plain.GetTransform().GetPosition(), {0, 3, 0});
  EXPECT_TRUE(target.hits.empty());
  // The plain piece starts 3 units higher, so its way is about 10.44 units and takes about 1.04 s;
  // 1.1 s in all is enough for both.
  Seconds(0.6);
  EXPECT_EQ(target.hits.size(), 2u);
}

// Two clocks are at work. The flight of 5 units at speed 10 takes 0.5 s of scaled time, or 2 s at
// a time scale of 0.25, while each effect lives for 5 real seconds from its own start. The flash
// therefore goes at about 5 s after the launch and the splash at about 7 s.
TEST_F(AmmoTest, FlashAndSplashGoAfterFiveRealSecondsWhileTheFlightFollowsScaledTime) {
  auto& flash = EffectTemplate("Flash");
  auto& splash = EffectTemplate("Splash");
  auto& target = MakeTarget("Target", {3, 0, 4});
  auto& piece = Piece<GenericAmmo>();
  piece.nozzleFlash = &flash;
  piece.enemyHitSplash = &splash;
  piece.flySpeed = 10;  // 0.5 s of scaled time
  engine::Time::SetTimeScale(0.25f);

  const double launch = RealNow();
  piece.Shot(Vec3(0.0f), target);
  // The copy bears the name of its template, and the template is in no scene, so this count covers
  // copies alone.
  ASSERT_EQ(Named("Flash").size(), 1u);
  engine::SceneObject* flashCopy = Named("Flash")[0];
  EXPECT_EQ(piece.NozzleFlashInstance(), flashCopy);
  ExpectNear(flashCopy->GetTransform().GetPosition(), {0, 0, 0});
  ExpectNear(flashCopy->GetTransform().Forward(), {0.6f, 0, 0.8f});  // along the flight
  EXPECT_TRUE(flashCopy->GetComponent<engine::ParticleEffect>()->IsPlaying());
  EXPECT_TRUE(Named("Splash").empty());

  const double flight = SecondsUntilHit(target);
  EXPECT_NEAR(flight, 2.0, 1.5 * kFrame);  // 0.5 s at a quarter of the speed
  // The splash is timed from the hit and not from the launch, so its start is noted separately.
  const double hitAt = RealNow();
  ASSERT_EQ(Named("Splash").size(), 1u);
  engine::SceneObject* splashCopy = Named("Splash")[0];
  ExpectNear(splashCopy->GetTransform().GetPosition(), {3, 0, 4});
  ExpectNear(splashCopy->GetTransform().Forward(), {-0.6f, 0, -0.8f});  // toward the shooter
  EXPECT_TRUE(splashCopy->GetComponent<engine::ParticleEffect>()->IsPlaying());
  EXPECT_TRUE(Named("Piece").empty());  // both effects outlive the piece

  // The checks stand two frames to either side of the limit, since removal falls on a frame.
  RunUntilReal(launch, 5.0 - 2 * kFrame);
  EXPECT_EQ(Named("Flash").size(), 1u);
  RunUntilReal(launch, 5.0 + 2 * kFrame);
  EXPECT_TRUE(Named("Flash").empty());
  EXPECT_EQ(Named("Splash").size(), 1u);
  RunUntilReal(hitAt, 5.0 + 2 * kFrame);
  EXPECT_TRUE(Named("Splash").empty());
  // The templates themselves are untouched.
  EXPECT_EQ(flash.GetSceneObject().GetScene(), nullptr);
  EXPECT_TRUE(Errors().empty());
}

// A piece in flight listens to its target, so a hit by another piece makes it splash and report as
// well. The slow piece needs 2 s and the fast one about 20.6 / 200 = 0.1 s, so the first hit comes
// from the fast one while the slow one is still on its way.
TEST_F(AmmoTest, EveryPieceInFlightSplashesAtTheFirstAcceptedHitOnItsTarget) {
  auto& splash = EffectTemplate("Splash");
  auto& target = MakeTarget("Target", {0, 0, 20});
  auto& slow = Piece<GenericAmmo>();
  slow.enemyHitSplash = &splash;
  slow.flySpeed = 10;  // two seconds
  slow.Shot(Vec3(0.0f), target);

  // The target moves; a fast piece aimed at its new place lands first.
  target.GetTransform().SetPosition({0, 5, 20});
  auto& fast = Piece<GenericAmmo>();
  fast.enemyHitSplash = &splash;
  fast.flySpeed = 200;
  fast.Shot(Vec3(0.0f), target);
  int slowHits = 0;
  int fastHits = 0;
  // Subscribing after Shot loses nothing, because a hit does not happen inside the launching call.
  slow.TargetHit.Subscribe([&] { ++slowHits; });
  fast.TargetHit.Subscribe([&] { ++fastHits; });

  Seconds(0.5);
  ASSERT_EQ(target.hits.size(), 1u);
  EXPECT_EQ(slowHits, 1);
  EXPECT_EQ(fastHits, 1);
  std::vector<engine::SceneObject*> splashes = Named("Splash");
  ASSERT_EQ(splashes.size(), 2u);
  for (engine::SceneObject* s : splashes) ExpectNear(s->GetTransform().GetPosition(), {0, 5, 20});
  // The slow piece was fired first, and its splash is made first.
  EXPECT_EQ(slow.EnemyHitSplashInstance(), splashes[0]);

  // The slow piece still arrives where the target was when it was fired, and triggers it; it
  // no longer listens, so that hit shows nothing new.
  Seconds(2.0);
  ASSERT_EQ(target.hits.size(), 2u);
  ExpectNear(target.hits[1].dst, {0, 0, 20});
  EXPECT_EQ(Named("Splash").size(), 2u);
  EXPECT_EQ(slowHits, 1);
  // Both pieces have stopped listening, so nothing is left attached to the target.
  EXPECT_EQ(target.OnTriggered().Count(), 0);
}

// The two effects of a hit have different conditions: TargetHit needs the target to accept, while
// the splash needs both acceptance and a hit marker. A refused hit is still recorded by the test
// target, so its list has one entry in every case.
TEST_F(AmmoTest, OnlyAnAcceptedHitWithAHitMarkerShowsASplash) {
  struct Case {
    bool emitHitMarker;
    bool accept;
    bool splash;
    bool targetHit;
  };
  const std::vector<Case> cases = {
      {true, true, true, true},
      {false, true, false, true},  // a prop: no splash, but the hit is reported
      {true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "marker " << c.emitHitMarker << ", accept " << c.accept);
    auto& splash = EffectTemplate("Splash");
    auto& target = MakeTarget("Target", {0, 0, 2});
    target.emitHitMarker = c.emitHitMarker;
    target.accept = c.accept;
    auto& piece = Piece<PlasmaAmmo>();
    piece.enemyHitSplash = &splash;
    piece.flySpeed = 20;
    int hits = 0;
    piece.TargetHit.Subscribe([&] { ++hits; });
    piece.Shot(Vec3(0.0f), target);
    SecondsUntilHit(target);
    EXPECT_EQ(target.hits.size(), 1u);
    EXPECT_EQ(Named("Splash").size(), c.splash ? 1u : 0u);
    EXPECT_EQ(hits, c.targetHit ? 1 : 0);
    // A splash stays for 5 real seconds, so without this the copy of one case would be counted in
    // the next.
    for (engine::SceneObject* s : Named("Splash")) engine::Destroy(s);
    engine::Destroy(&target.GetSceneObject());
    Frames(1);
  }
}

TEST_F(AmmoTest, AShotIntoNowhereFlashesAndEnds) {
  auto& flash = EffectTemplate("Flash");
  // Stands exactly where the shot ends, so it would be hit if the piece looked for something at
  // the end of its way.
  auto& bystander = MakeTarget("Bystander", {30, 0, 0});
  auto& piece = Piece<GenericAmmo>();
  piece.nozzleFlash = &flash;
  piece.flySpeed = 60;
  int hits = 0;
  piece.TargetHit.Subscribe([&] { ++hits; });
  engine::Ref<GenericAmmo> ref(&piece);
  piece.Shot(Vec3(0.0f), Vec3(1, 0, 0), 30);
  EXPECT_FALSE(piece.target());
  EXPECT_EQ(Named("Flash").size(), 1u);

  // The flight lasts 30 / 60 = 0.5 s: the piece is still there at 0.45 s and gone at 0.55 s.
  Seconds(0.45);
  EXPECT_TRUE(ref);
  Seconds(0.1);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(bystander.hits.empty());
  EXPECT_EQ(hits, 0);
  EXPECT_EQ(Named("Flash").size(), 1u);
}

// The shot runs from z = 1 down the z axis for 50 units, so it ends at z = -49 and the distance at
// any step is 1 - z; at z = -24 it is 25. The flight takes 0.5 s, well within the second that is
// run.
TEST_F(AmmoTest, APlasmaBoltIntoNowhereFollowsItsRayToItsDistance) {
  auto& piece = Piece<RecordingPlasma>();
  piece.flySpeed = 100;
  piece.TargetHit.Subscribe([] { FAIL() << "no target to hit"; });
  std::vector<RecordingPlasma::Step> steps;
  piece.steps = &steps;
  piece.Shot(Vec3(1, 1, 1), Vec3(0, 0, -1), 50);
  Seconds(1.0);
  EXPECT_TRUE(Named("Piece").empty());
  // A start and an end alone would not show that the points between them lie on the ray.
  ASSERT_GE(steps.size(), 3u);
  for (const RecordingPlasma::Step& step : steps) {
    EXPECT_NEAR(step.position.x, 1, 1e-5f);
    EXPECT_NEAR(step.position.y, 1, 1e-5f);
    ExpectNear(step.direction, {0, 0, -1});
    EXPECT_NEAR(step.distance, 1 - step.position.z, 1e-4f);
    ExpectNear(step.moved, step.position);
  }
  ExpectNear(steps.back().position, {1, 1, -49});
}

// The beam stays opaque for its lifetime in real seconds, then fades for the same length in scaled
// seconds, so it is gone after lifetime + lifetime / timeScale: 0.5 + 0.5 / 0.5 = 1.5 for the
// first case, 1 + 1 / 2 = 1.5 for the one at double speed. Both spans count from the hit.
TEST_F(AmmoTest, LaserBeamsStayForTheirLifetimeInRealTimeAndFadeInScaledTime) {
  struct Case {
    const char* kind;
    std::function<GenericLaserAmmo&()> make;
    float timeScale;
    double visibleSeconds;  // real seconds the beam stays opaque after the hit
    double removedAfter;    // real seconds after the hit when the beam is gone
  };
  const std::vector<Case> cases = {
      // Half a second of real time opaque, then half a second of scaled time at half speed.
      {"beam laser", [&]() -> GenericLaserAmmo& { return Piece<BeamLaserAmmo>(); }, 0.5f, 0.5, 1.5},
      {"acid laser",
       [&]() -> GenericLaserAmmo& {
         auto& p = Piece<AcidLaserAmmo>();
         p.lifetime = 0.25f;
         return p;
       },
       1.0f, 0.25, 0.5},
      {"beam laser at double speed",
       [&]() -> GenericLaserAmmo& {
         auto& p = Piece<BeamLaserAmmo>();
         p.lifetime = 1.0f;
         return p;
       },
       2.0f, 1.0, 1.5},
      // The plain laser removes its beam when its flight ends.
      {"plain laser",
       [&]() -> GenericLaserAmmo& {
         auto& p = Piece<GenericLaserAmmo>();
         p.flySpeed = 1000;
         return p;
       },
       1.0f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    engine::Time::SetTimeScale(c.timeScale);
    auto& beamTemplate = BeamTemplate("Beam");
    auto& target = MakeTarget("Target", {0, 0, 10});
    GenericLaserAmmo& piece = c.make();
    piece.beamTemplate = &beamTemplate;
    piece.Shot(Vec3(0, 1, 0), target);
    ASSERT_EQ(Named("Beam").size(), 1u);
    // The piece is gone at its hit while the beam may remain, so the beam needs a handle of its
    // own that tells when it is destroyed.
    engine::Ref<engine::LineRenderer> beam(piece.Beam());
    ASSERT_TRUE(beam);
    EXPECT_EQ(beam->GetSceneObject().Parent(), nullptr);  // at the scene root, as the piece

    SecondsUntilHit(target);
    const double hitAt = RealNow();
    ASSERT_EQ(target.hits.size(), 1u);
    EXPECT_TRUE(Named("Piece").empty());
    // Zero marks the kind whose beam goes together with its piece; the checks of lifetime and fade
    // do not apply to it.
    if (c.removedAfter == 0) {
      EXPECT_FALSE(beam);
    } else {
      ASSERT_TRUE(beam);
      EXPECT_EQ(beam->positions, (std::vector<Vec3>{{0, 1, 0}, {0, 0, 10}}));
      RunUntilReal(hitAt, c.visibleSeconds - kFrame);
      ASSERT_TRUE(beam);
      EXPECT_FLOAT_EQ(beam->GetColor().a, 1.0f);
      // In-expo: the fade has barely begun halfway through.
      const double fade = c.removedAfter - c.visibleSeconds;
      RunUntilReal(hitAt, c.visibleSeconds + fade / 2);
      ASSERT_TRUE(beam);
      // In-expo easing has covered 2^-5, about 0.03, at half the time, so alpha is near 0.97; a
      // linear fade would be at 0.5 and fail here.
      EXPECT_GT(beam->GetColor().a, 0.9f);
      EXPECT_LT(beam->GetColor().a, 1.0f);
      RunUntilReal(hitAt, c.removedAfter - 2 * kFrame);
      EXPECT_TRUE(beam);
      RunUntilReal(hitAt, c.removedAfter + 2 * kFrame);
      EXPECT_FALSE(beam);
    }
    EXPECT_FLOAT_EQ(beamTemplate.GetColor().a, 1.0f);  // the copy had its own material
    engine::Destroy(&target.GetSceneObject());
    Frames(1);
  }
}

TEST_F(AmmoTest, ALaserIntoNowhereDrawsItsBeamAndEnds) {
  auto& beamTemplate = BeamTemplate("Beam");
  auto& piece = Piece<BeamLaserAmmo>();
  piece.beamTemplate = &beamTemplate;
  piece.Shot(Vec3(0.0f), Vec3(0, 0, 1), 50);
  Frames(1);
  EXPECT_TRUE(Named("Piece").empty());
  ASSERT_EQ(Named("Beam").size(), 1u);
  EXPECT_EQ(Named("Beam")[0]->GetComponent<engine::LineRenderer>()->positions,
            (std::vector<Vec3>{{0, 0, 0}, {0, 0, 50}}));
  Seconds(1.1);
  EXPECT_TRUE(Named("Beam").empty());
}

// The flight would take 1 s. The piece is destroyed halfway and the clock then runs to 1.5 s, past
// the time of arrival, so a flight that went on without its piece would show up as a hit.
TEST_F(AmmoTest, APieceDestroyedInFlightNeverTriggersItsTarget) {
  auto& target = MakeTarget("Target", {0, 0, 10});
  auto& piece = Piece<PlasmaAmmo>();
  piece.flySpeed = 10;
  piece.Shot(Vec3(0.0f), target);
  Seconds(0.5);
  engine::Destroy(&piece.GetSceneObject());
  Seconds(1.0);
  EXPECT_TRUE(target.hits.empty());
  target.Trigger(WeaponHit());  // nothing of the piece is called any more
  EXPECT_TRUE(Errors().empty());
}

// A piece has one flight and one flash at a time. The near target is reached after 0.5 s; the
// dropped flight to the far one would have taken 4 s, so running 5 s shows that it is really
// cancelled and not just late.
TEST_F(AmmoTest, ASecondLaunchReplacesTheFirstFlightAndFlash) {
  auto& flash = EffectTemplate("Flash");
  auto& far = MakeTarget("Far", {0, 0, 40});
  auto& near = MakeTarget("Near", {0, 0, 5});
  auto& piece = Piece<GenericAmmo>();
  piece.nozzleFlash = &flash;
  piece.flySpeed = 10;
  piece.Shot(Vec3(0.0f), far);
  Frames(1);
  piece.Shot(Vec3(0.0f), near);
  Frames(1);
  // The second launch made its own flash, so a count of one means that the first copy was removed
  // well before its 5 s were over.
  EXPECT_EQ(Named("Flash").size(), 1u);
  Seconds(5.0);
  EXPECT_EQ(near.hits.size(), 1u);
  EXPECT_TRUE(far.hits.empty());
}

}  // namespace
}  // namespace weapons_test
