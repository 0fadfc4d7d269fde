// The player's character: shots and misses turned into weapon fire and arm swings, the shots it
// ignores, the shortcut used by the tutorial, being hit (ragdoll, death camera, the loss report
// one real second later), the level-start reset, the arm switch, and the animation actions for
// authored callbacks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/reflect/type_registry.h"
#include "engine/runtime/time.h"
#include "game/injection/injector.h"
#include "game/player/actor_animator_actions.h"
#include "game/player/player_character.h"
#include "tests/support/engine_test.h"
#include "tests/support/expect_near.h"
#include "tests/support/player_rig.h"
#include "tests/support/probe.h"
#include "tests/support/shoot_target_double.h"

namespace {

using testing_support::ExpectNear;
using testing_support::PlayerRig;
using testing_support::ShootTargetDouble;

// Tests share one pattern: build a rig with Rig(), raise an event of the tap handler or call the
// player, step frames, then compare ammoReports, the bullet count and the aim point. The
// injector's bindings are static and outlive a test, so they are cleared on the way in and again
// on the way out.
class PlayerCharacterTest : public testing_support::EngineTest {
 protected:
  PlayerCharacterTest() {
    testing_support::RegisterTestTypes();
    kantrel::Injector::ResetForTesting();
  }
  ~PlayerCharacterTest() override {
    // This cannot be left to the base class: ammoReports belongs to this class and is destroyed
    // before the base's members, while the handler that Rig() puts on the weapon still writes to
    // it.
    engine_.reset();  // the tap handler reports its last state change while the scene goes
    kantrel::Injector::ResetForTesting();
  }

  // The watch on the weapon starts once the rig is built, so counts reported during building are
  // not recorded. A test that builds two rigs collects both weapons' reports in the same vector.
  PlayerRig Rig(const testing_support::PlayerRigOptions& options = {}) {
    PlayerRig rig = testing_support::BuildPlayerRig(Eng(), options);
    rig.weapon->AmmoChanged.Subscribe([this](int left) { ammoReports.push_back(left); });
    return rig;
  }
  ShootTargetDouble& Target(const std::string& name, const engine::Vec3& position) {
    engine::SceneObject& object = Create(name);
    object.GetTransform().SetPosition(position);
    return object.AddComponent<ShootTargetDouble>();
  }
  // Counts what is in the scene now, not what was fired in total, so tests that have already fired
  // compare against a count taken beforehand.
  int Bullets() { return testing_support::CountObjectsNamed(Eng(), "Bullet"); }
  // Reads the point that the solver moves when the arm swings. It goes through rig.solver, so the
  // rig must have been built with an arm solver.
  engine::Transform* AimPoint(const PlayerRig& rig) { return rig.solver->tweener.Get(); }

  /// Bullet counts reported by the player's weapon, which this watch makes count.
  std::vector<int> ammoReports;
};

// ---- shots ------------------------------------------------------------------------------------

TEST_F(PlayerCharacterTest, AShotFiresTheWeaponAtTheTargetAndSwingsTheArmOntoIt) {
  PlayerRig rig = Rig();
  Frames(1);
  ShootTargetDouble& enemy = Target("Enemy", {0, 1, 12});
  // Raise runs the player's handler before it returns: the arm's target is already set on the next
  // line, with no frame stepped. Firing and the swing come later, which is why the parked position
  // has to be read before Frames.
  rig.tap->Shot.Raise(enemy);
  EXPECT_EQ(rig.solver->Target(), &enemy.GetTransform());
  EXPECT_EQ(rig.player->GunIKTarget(), &enemy.GetTransform());
  // The aim point is parked ahead first; the swing onto the target comes at the end of the frame.
  const engine::Vec3 parked = AimPoint(rig)->GetPosition();
  Frames(2);  // the weapon fires two frame ends after the request
  // The magazine starts with eight bullets, so one shot reports 7. A second shot would add a 6 to
  // the list.
  EXPECT_EQ(ammoReports, std::vector<int>{7});
  EXPECT_EQ(Bullets(), 1);
  EXPECT_GT(glm::distance(AimPoint(rig)->GetPosition(), parked), 0.5f);
}

// One way to make a shot be ignored. The test calls prepare once the arm aims at an earlier target
// and before it takes its reference values, so prepare may fire or step frames itself.
struct IgnoredShot {
  std::string name;
  // Prepares the rig; returns the target to shoot (null: the player itself).
  std::function<IShootTarget*(PlayerRig&, ShootTargetDouble&, engine::Engine&)> prepare;
};

// GoogleTest finds this function by the argument's type and prints the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const IgnoredShot& shot, std::ostream* out) {
  *out << shot.name;
}

class PlayerIgnoredShotTest : public PlayerCharacterTest,
                              public ::testing::WithParamInterface<IgnoredShot> {};

TEST_P(PlayerIgnoredShotTest, FiresNothingAndLeavesTheArmAlone) {
  // A single bullet lets the empty-weapon case drain the magazine with one shot.
  PlayerRig rig = Rig({.magSize = 1});
  Frames(1);
  ShootTargetDouble& earlier = Target("Earlier", {3, 1, 10});
  // The arm gets a target of its own first, so a shot that was wrongly accepted would show as a
  // change from Earlier to Enemy and as a moved aim point.
  rig.player->SetGunIKTarget(&earlier.GetTransform());
  ShootTargetDouble& enemy = Target("Enemy", {0, 1, 12});
  IShootTarget* target = GetParam().prepare(rig, enemy, Eng());
  if (target == nullptr) target = rig.player;
  // The reference values are read after prepare because the empty-weapon case fires a real bullet
  // there, which adds both a report and a bullet object.
  const std::vector<int> before = ammoReports;
  const int bulletsBefore = Bullets();
  const engine::Vec3 aimBefore = AimPoint(rig)->GetPosition();

  rig.tap->Shot.Raise(*target);
  // A shot leaves the weapon two frame ends after its request, so three frames are enough for a
  // wrongly accepted one to show up.
  Frames(3);
  EXPECT_EQ(ammoReports, before);
  EXPECT_EQ(Bullets(), bulletsBefore);
  EXPECT_EQ(rig.solver->Target(), &earlier.GetTransform());
  ExpectNear(AimPoint(rig)->GetPosition(), aimBefore);
}

// The lambda at the end turns each case name into a test name suffix, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerIgnoredShotTest,
    ::testing::Values(
        IgnoredShot{"DisabledTarget",
                    [](PlayerRig&, ShootTargetDouble& enemy, engine::Engine&) -> IShootTarget* {
                      enemy.SetEnabled(false);
                      return &enemy;
                    }},
        IgnoredShot{"ThePlayerItself",
                    [](PlayerRig&, ShootTargetDouble&, engine::Engine&) -> IShootTarget* {
                      return nullptr;
                    }},
        IgnoredShot{"NoWeapon",
                    [](PlayerRig& rig, ShootTargetDouble& enemy, engine::Engine&) -> IShootTarget* {
                      // Only the player's reference is cleared. The weapon itself stays in the rig
                      // and is still watched, so a shot from it would be recorded.
                      rig.player->weapon = nullptr;
                      return &enemy;
                    }},
        IgnoredShot{
            "EmptyWeapon",
            [](PlayerRig& rig, ShootTargetDouble& enemy, engine::Engine& eng) -> IShootTarget* {
              // Fired directly on the weapon and not through the tap handler, so the arm stays on
              // Earlier. The frames that follow let the bullet leave before the ammo is checked.
              rig.weapon->Fire({0, 0, 1}, 10.0f);  // the only bullet
              eng.StepFrames(3);
              EXPECT_FALSE(rig.weapon->HasAmmo());
              return &enemy;
            }}),
    [](const auto& param) { return param.param.name; });

TEST_F(PlayerCharacterTest, AMissFiresAlongTheRayAndSwingsTheArmOntoItsOldTarget) {
  PlayerRig rig = Rig();
  Frames(1);
  ShootTargetDouble& earlier = Target("Earlier", {3, 1, 10});
  rig.player->SetGunIKTarget(&earlier.GetTransform());
  const engine::Vec3 parked = AimPoint(rig)->GetPosition();
  rig.tap->ShotNowhere.Raise({0, 0, 1}, 50.0f);
  Frames(2);
  EXPECT_EQ(ammoReports, std::vector<int>{7});
  EXPECT_EQ(Bullets(), 1);
  // A miss brings a direction and a distance but no target, so the solver keeps the one it had.
  // The arm swings all the same, as the moved aim point shows.
  EXPECT_EQ(rig.solver->Target(), &earlier.GetTransform());
  EXPECT_GT(glm::distance(AimPoint(rig)->GetPosition(), parked), 0.5f);
}

TEST_F(PlayerCharacterTest, AMissWithAnEmptyWeaponFiresNothingAndSendsNoShotToTheArm) {
  PlayerRig rig = Rig({.magSize = 1});
  Frames(1);
  rig.tap->ShotNowhere.Raise({0, 0, 1}, 50.0f);
  Frames(3);
  ASSERT_FALSE(rig.weapon->HasAmmo());
  ShootTargetDouble& earlier = Target("Earlier", {3, 1, 10});
  rig.player->SetGunIKTarget(&earlier.GetTransform());  // parks the aim point again
  const engine::Vec3 parked = AimPoint(rig)->GetPosition();
  const int bullets = Bullets();

  rig.tap->ShotNowhere.Raise({0, 0, 1}, 50.0f);
  Frames(3);
  // The one entry comes from the first miss, 1 - 1 = 0. Had the second miss reached the weapon and
  // been counted, another entry would follow.
  EXPECT_EQ(ammoReports, std::vector<int>{0});
  EXPECT_EQ(Bullets(), bullets);
  ExpectNear(AimPoint(rig)->GetPosition(), parked);
}

TEST_F(PlayerCharacterTest, ShotsWithoutAnArmSolverStillFire) {
  PlayerRig rig = Rig({.armSolver = false});
  Frames(1);
  ShootTargetDouble& enemy = Target("Enemy", {0, 1, 12});
  rig.tap->Shot.Raise(enemy);
  rig.tap->ShotNowhere.Raise({0, 0, 1}, 50.0f);
  Frames(2);
  // Both requests are made before any frame runs, and neither replaces the other: 8 goes to 7 for
  // the hit, then to 6 for the miss.
  EXPECT_EQ(ammoReports, (std::vector<int>{7, 6}));
  EXPECT_EQ(rig.player->GunIKTarget(), nullptr);
  EXPECT_FALSE(rig.player->GunIK());
}

TEST_F(PlayerCharacterTest, ShootHackFiresAtTheTargetOnTheObjectOrItsNearestAncestor) {
  PlayerRig rig = Rig();
  Frames(1);
  ShootTargetDouble& crate = Target("Crate", {0, 1, 12});
  engine::SceneObject& lid = Create("Lid");
  lid.GetTransform().SetParent(&crate.GetTransform(), false);
  engine::SceneObject& rock = Create("Rock");  // no shoot target anywhere above it

  // Through the registry, as an authored callback calls it.
  auto& registry = engine::TypeRegistry::Global();
  // The lid has no shoot target itself, so the search climbs to its parent, and the arm aims at
  // the crate's transform and not at the lid's.
  ASSERT_TRUE(registry.InvokeMethod(*rig.player, "ShootHack", engine::Ref<engine::Object>(&lid)));
  EXPECT_EQ(rig.solver->Target(), &crate.GetTransform());
  rig.player->ShootHack(&rock.GetTransform());
  rig.player->ShootHack(nullptr);
  Frames(2);
  // All three calls fall before the same two frames, so a shot at the rock or at null would have
  // made this {7, 6}.
  EXPECT_EQ(ammoReports, std::vector<int>{7});
  EXPECT_EQ(rig.solver->Target(), &crate.GetTransform());
}

TEST_F(PlayerCharacterTest, InjectingAgainKeepsOneSubscriptionAndADestroyedPlayerLetsGo) {
  PlayerRig rig = Rig();
  kantrel::Injector::InjectAll(ActiveScene());
  // Injection is repeated in two ways, over the whole scene and by a direct call. If it added a
  // handler each time, one tap would fire several shots.
  rig.player->Inject(rig.tap, rig.levelEnd, rig.cams);
  EXPECT_EQ(rig.tap->Shot.Count(), 1);
  EXPECT_EQ(rig.tap->ShotNowhere.Count(), 1);
  engine::Destroy(rig.player);
  Frames(1);
  EXPECT_EQ(rig.tap->Shot.Count(), 0);
  EXPECT_EQ(rig.tap->ShotNowhere.Count(), 0);
}

// ---- as a shoot target ------------------------------------------------------------------------

TEST_F(PlayerCharacterTest, ItsTargetIsTheEnemyTargetPointOrItsOwnTransform) {
  PlayerRig rig = Rig();
  EXPECT_TRUE(rig.player->EmitHitMarker());
  EXPECT_EQ(rig.player->Target(), &rig.player->GetTransform());
  engine::SceneObject& chest = Create("Chest");
  // The point is looked up on each call to Target(), so it can be assigned after wake-up and takes
  // effect at once.
  rig.player->enemyTargetPoint = &chest.GetTransform();
  EXPECT_EQ(rig.player->Target(), &chest.GetTransform());
  rig.player->SetEnabled(false);
  EXPECT_FALSE(rig.player->Enabled());
}

TEST_F(PlayerCharacterTest,
       AHitDropsThePlayerCutsToTheDeathCameraAndReportsALossOneRealSecondLater) {
  PlayerRig rig = Rig();
  Frames(1);
  std::vector<Weapon::WeaponHit> heard;
  rig.player->OnTriggered().Subscribe([&](Weapon::WeaponHit hit) {
    // Listeners hear the hit after the character has fallen and the camera has cut.
    EXPECT_FALSE(rig.body->IsEnabled());
    EXPECT_TRUE(rig.deathCam->IsEnabled());
    heard.push_back(hit);
  });
  // Slowed time tells the two clocks apart: the 1.1 real seconds stepped below are only 0.275
  // seconds of scaled time, so a delay counted in scaled time would not have reported yet.
  engine::Time::SetTimeScale(0.25f);
  const double hitAt = Eng().GetClock().realTime;
  Weapon::WeaponHit hit({0, 1, 10}, {0, 0, -1}, {0, 1, 0});
  hit.impulse = 3.0f;
  rig.player->Trigger(hit);

  EXPECT_FALSE(rig.player->GunIK());
  EXPECT_FALSE(rig.solver->IsEnabled());
  EXPECT_FALSE(rig.body->IsEnabled());  // ragdoll: the controllers stop
  EXPECT_FALSE(rig.defaultCam->IsEnabled());
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].impulse, 3.0f);

  Seconds(0.9);
  EXPECT_TRUE(rig.reports->empty());
  Seconds(0.2);
  ASSERT_EQ(rig.reports->size(), 1u);
  const auto& [result, at] = rig.reports->front();
  // The report can only come on a frame, so it may be up to one frame late; the small extra term
  // covers rounding.
  EXPECT_NEAR(at - hitAt, 1.0, kFrame + 1e-6);
  EXPECT_FALSE(result.Win);
  EXPECT_EQ(result.BaseReward, 0);
  EXPECT_EQ(result.Multiplier, 0.0f);
  EXPECT_EQ(result.Progress, 0.0f);
}

// The level ends once: a second hit, or a hit after a win, neither falls nor reports again.
TEST_F(PlayerCharacterTest, AHitOnceTheLevelsResultIsDecidedChangesNothing) {
  for (const bool wonFirst : {false, true}) {
    SCOPED_TRACE(wonFirst ? "after a win" : "after a hit");
    // The second round builds a new rig in the same engine, so the first rig's bindings must go
    // before the new objects are injected.
    kantrel::Injector::ResetForTesting();
    PlayerRig rig = Rig();
    Frames(1);
    int falls = 0;
    rig.player->OnTriggered().Subscribe([&](Weapon::WeaponHit) { ++falls; });
    if (wonFirst)
      rig.levelEnd->ReportLevelFinished(true, 100, 100, 1.0f);
    else
      rig.player->Trigger({});
    Frames(3);
    rig.player->Trigger({});
    // Longer than the one-second delay of the loss report, so a report started by the second hit
    // would have arrived by now.
    Seconds(1.2);
    ASSERT_EQ(rig.reports->size(), 1u);
    EXPECT_EQ(rig.reports->front().first.Win, wonFirst);
    // Listeners are called only for a hit that counts: once in the round that starts with a hit,
    // and not at all after a win.
    EXPECT_EQ(falls, wonFirst ? 0 : 1);
    EXPECT_EQ(rig.body->IsEnabled(), wonFirst);  // animated still, or fallen as a ragdoll
  }
}

// ---- level start ------------------------------------------------------------------------------

TEST_F(PlayerCharacterTest, ResetActorBringsBackTheFirstFramePoseAnimatedArmedAndOffItsSpline) {
  PlayerRig rig = Rig({.position = {1, 0, 2}});
  // The pose is captured on the first frame, so the turn has to be made before it to become part
  // of what ResetActor restores.
  rig.player->GetTransform().SetEulerAngles({0, 30, 0});  // before the first frame
  Frames(1);
  ExpectNear(rig.player->defaultPosition, engine::Vec3(1, 0, 2));

  // From here on everything that ResetActor restores is disturbed: spline, movement state, ammo,
  // ragdoll and position. The path runs along x = 0 while the player started at x = 1, so
  // following it would show in the position.
  engine::Spline& path = testing_support::StraightSpline(Eng(), {0, 0, 0}, {0, 0, 10});
  rig.follower->SetSpline(&path);
  rig.follower->follow = true;
  rig.body->SetInteger("Movement", 3);
  rig.tap->ShotNowhere.Raise({0, 0, 1}, 50.0f);
  Frames(3);
  rig.player->Trigger({});
  rig.player->GetTransform().SetPosition({5, 5, 5});
  // Drops the report of the shot above, so the 8 expected below can only come from the reload in
  // ResetActor.
  ammoReports.clear();

  rig.player->ResetActor();
  EXPECT_TRUE(rig.body->IsEnabled());
  EXPECT_EQ(rig.body->GetInteger("Movement"), 0);
  ExpectNear(rig.player->GetTransform().GetPosition(), engine::Vec3(1, 0, 2));
  ExpectNear(rig.player->GetTransform().GetEulerAngles(), engine::Vec3(0, 30, 0), 1e-3f);
  EXPECT_EQ(ammoReports, std::vector<int>{8});
  EXPECT_FALSE(rig.follower->follow);
  EXPECT_EQ(rig.follower->GetSpline(), nullptr);
  // A follower that was still attached would move the player only as frames run, so the position
  // is checked a second time.
  Frames(2);
  ExpectNear(rig.player->GetTransform().GetPosition(), engine::Vec3(1, 0, 2));
}

TEST_F(PlayerCharacterTest, GunIKSwitchesTheSolverAndDoesNothingWithoutOne) {
  PlayerRig rig = Rig();
  EXPECT_TRUE(rig.player->GunIK());
  rig.player->SetGunIK(false);
  EXPECT_FALSE(rig.solver->IsEnabled());
  EXPECT_FALSE(rig.player->GunIK());
  // Through the registry, as an authored callback switches it.
  ASSERT_TRUE(engine::TypeRegistry::Global().InvokeMethod(*rig.player, "GunIK", true));
  // The registered name GunIK takes a bool and sets the switch, whereas in C++ GunIK() reads it
  // and SetGunIK() sets it.
  EXPECT_TRUE(rig.solver->IsEnabled());

  // The player only lets go of the solver, which lives on in the rig. It must therefore keep its
  // last state, enabled and without a target, whatever the player is told next.
  rig.player->ikSolver = nullptr;
  rig.player->SetGunIK(false);
  rig.player->SetGunIKTarget(&rig.player->GetTransform());
  EXPECT_TRUE(rig.solver->IsEnabled());
  EXPECT_EQ(rig.solver->Target(), nullptr);
  EXPECT_FALSE(rig.player->GunIK());
}

// ---- animation actions ------------------------------------------------------------------------

TEST_F(PlayerCharacterTest, AnimatorActionsReceiveThePlayerAtWakeUpAndDriveItsControllers) {
  // The rig comes first because the actions component takes its player when it wakes, inside
  // AddComponent; a player bound later would not be there to find.
  PlayerRig rig = Rig();
  auto& actions = Create("Trigger").AddComponent<SplineScenario::ActorAnimatorActions>();
  ASSERT_EQ(actions.Player(), rig.player);
  auto& registry = engine::TypeRegistry::Global();

  ASSERT_TRUE(registry.InvokeMethod(actions, "MovementState", 5));
  EXPECT_EQ(rig.body->GetInteger("Movement"), 5);
  ASSERT_TRUE(registry.InvokeMethod(actions, "FireTrigger", std::string("Jump")));
  EXPECT_TRUE(rig.body->IsTriggerSet("Jump"));
  ASSERT_TRUE(registry.InvokeMethod(actions, "Play", std::string("Run")));
  Frames(1);
  EXPECT_EQ(rig.body->GetCurrentStateInfo(0).name, "Run");

  // A slow speed tween still running is ended by the instant change.
  rig.player->TweenAnimSpeed(0.1f, 5.0f);
  // Lets the tween get under way, so that the instant change has something running to end.
  Frames(2);
  ASSERT_TRUE(registry.InvokeMethod(actions, "AnimSpeed", 2.0f));
  Frames(1);
  EXPECT_FLOAT_EQ(rig.body->GetSpeed(), 2.0f);
  // A tween that survived would pull the speed from 2 back towards 0.1 over these frames, which
  // the check one frame after the change could miss.
  Frames(30);
  EXPECT_FLOAT_EQ(rig.body->GetSpeed(), 2.0f);
}

TEST_F(PlayerCharacterTest, AnimatorActionsWithoutAPlayerFailLoudly) {
  auto& actions = Create("Trigger").AddComponent<SplineScenario::ActorAnimatorActions>();
  // No rig is built here, so nothing is bound. The component is still created and logs the failed
  // lookup at wake-up; the exception comes only when an action needs the player.
  EXPECT_EQ(Errors(), std::vector<std::string>{"No type PlayerCharacter in dependency map!"});
  EXPECT_THROW(actions.MovementState(1), engine::DeadReferenceError);
}

}  // namespace
