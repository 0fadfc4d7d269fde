// The standard enemy: the sight cone and ray, polling in scaled time, the first shot in real
// time, alerts and chain shots, weapons that cannot fire, turning, the arm solver, and deaths.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/box_collider.h"
#include "engine/render/particle_effect.h"
#include "engine/runtime/time.h"
#include "game/weapons/fire_damage_handler.h"
#include "game/weapons/ice_damage_handler.h"
#include "game/weapons/stone_damage_handler.h"
#include "tests/game/enemies/standard_enemy_fixture.h"

namespace enemies_test {
namespace {

using Enemy::GenericEnemy;
using engine::Vec3;
using Weapon::WeaponHit;
using Weapon::Ammo::WeaponAbility;

// The object's name is part of the text, so a test that counts this warning has to name its enemy
// "Grunt".
constexpr const char* kNoWeapon = "Grunt 've got no weapon / disabled weapon or no ammo in it!";

// Builds the hit that tests pass to a zone's Trigger. With the default ability the enemy dies
// inside that call. With Burn, Freeze or Stone and a matching entry in hitEffectMap it is only
// Dying at first, and Dead follows after the effect has run.
WeaponHit EnemyShot(WeaponAbility ability = WeaponAbility::Default) {
  WeaponHit hit({0, 1, 9}, {0, 1, 1}, {0, 0, 1});
  hit.impulse = 2.0f;
  hit.handler = ability;
  return hit;
}

/// Everything an enemy's events told, with the real time they came at.
struct EnemyEvents {
  // One shared list for the three events, so comparing it checks their order as well as their
  // number. The vectors below hold details per kind: a SeeVictim adds one entry to both sightTimes
  // and victims, so equal indices belong together.
  std::vector<std::string> lines;
  std::vector<double> sightTimes;
  std::vector<double> autoShotTimes;
  std::vector<PlayerCharacter*> victims;

  // The listeners keep pointers to this object and to the engine, so it must not be copied or
  // moved after this call and has to outlive the events it hears. Call it before the first frame,
  // because a grunt with a clear view raises SeeVictim in that frame.
  void Listen(GenericEnemy& enemy, engine::Engine& eng) {
    enemy.SeeVictim.Subscribe([this, &eng](GenericEnemy&, PlayerCharacter* victim) {
      lines.push_back("SeeVictim");
      sightTimes.push_back(eng.GetClock().realTime);
      victims.push_back(victim);
    });
    enemy.AutoShot.Subscribe([this, &eng](GenericEnemy&) {
      lines.push_back("AutoShot");
      autoShotTimes.push_back(eng.GetClock().realTime);
    });
    enemy.Dead.Subscribe([this](GenericEnemy&) { lines.push_back("Dead"); });
  }
};

class GenericEnemyTest : public StandardEnemyTest {
 protected:
  // The time scale is set through a static call and would outlast the test. Resetting it here also
  // covers a test that a failed ASSERT leaves early, so the next test starts at normal speed.
  ~GenericEnemyTest() override { engine::Time::SetTimeScale(1.0f); }
  /// The yaw in degrees of a grunt's forward direction, measured like an authored yaw.
  static float Yaw(const GenericEnemy& enemy) {
    // Forward along +z gives 0 degrees and along +x gives 90. atan2 answers between -180 and 180,
    // so an authored yaw of 210 reads as -150. Callers add 180 to get the angle left to the
    // player's direction, or 360 to get the authored value back.
    const Vec3 f = enemy.GetTransform().Forward();
    return glm::degrees(std::atan2(f.x, f.z));
  }
};

// ---- sight --------------------------------------------------------------------------------------

struct SightCase {
  // Becomes the last part of the test's name, so it must be unique within the suite and hold only
  // letters, digits or underscores.
  const char* name;
  float yaw;  // the grunt at (0, 0, 10); 180 faces the player at the origin
  Vec3 position;
  // Puts an obstacle on the ray. It changes what is seen but not whether the player is inside the
  // cone.
  bool wall;
  bool decoy;  // another player character stands in the way
  // The expected answer of InSightCone alone. The field after it also needs a clear ray, so the
  // wall and decoy cases expect true here and false there.
  bool cone;
  bool seen;
};

class SightTest : public GenericEnemyTest, public ::testing::WithParamInterface<SightCase> {};

// Checks the cone and the outcome of the sight routine separately, so a failure shows whether the
// angle test or the ray went wrong.
TEST_P(SightTest, TheSightRoutineSeesThePlayerOnlyInsideTheConeAndOverAClearRay) {
  const SightCase& c = GetParam();
  // Obstacles have to stand before the grunt spawns, because its first sight test runs in the
  // first frame and one clear look would end the search.
  if (c.wall) Wall();
  if (c.decoy) {
    engine::SceneObject& decoy = CreateInactive("Decoy");
    // Halfway between the grunt at z = 10 and the player at z = 0. The object gets its collider
    // and its character while inactive, so both are there when it wakes. The ray then meets a
    // player character, but not the one that is sought.
    decoy.GetTransform().SetPosition({0, 0, 5});
    decoy.AddComponent<engine::BoxCollider>().SetSize({1, 4, 0.5f});
    decoy.AddComponent<PlayerCharacter>();
    decoy.SetActive(true);
  }
  Grunt grunt = SpawnGrunt("Grunt", {c.position, c.yaw});
  EnemyEvents events;
  events.Listen(*grunt.enemy, Eng());
  // Long enough for the sighting in the first frame and the shot 0.3 s later, so a seeing grunt
  // has told both events by the time they are counted.
  Seconds(1.0);

  EXPECT_EQ(grunt.enemy->InSightCone(*player_.player), c.cone);
  EXPECT_EQ(grunt.enemy->Searching(), !c.seen);
  EXPECT_EQ(events.lines.size(), c.seen ? 2u : 0u);  // SeeVictim, then the first shot
  EXPECT_EQ(grunt.indicator->IsActiveSelf(), c.seen);
  EXPECT_EQ(grunt.animator->IsTriggerSet("SeePlayer"), c.seen);
}

// The yaws close in on the edge of the cone from both sides. Facing the player is 180, so 214 and
// 146 are 34 degrees off and still see, while 216 and 144 are 36 degrees off and do not. A change
// of the default sight angle beyond these bounds breaks one of the pairs.
INSTANTIATE_TEST_SUITE_P(
    Cases, SightTest,
    ::testing::Values(SightCase{"Ahead", 180.0f, {0, 0, 10}, false, false, true, true},
                      SightCase{"ThirtyFourRight", 214.0f, {0, 0, 10}, false, false, true, true},
                      SightCase{"ThirtyFourLeft", 146.0f, {0, 0, 10}, false, false, true, true},
                      SightCase{"ThirtySixRight", 216.0f, {0, 0, 10}, false, false, false, false},
                      SightCase{"ThirtySixLeft", 144.0f, {0, 0, 10}, false, false, false, false},
                      SightCase{"Behind", 0.0f, {0, 0, 10}, false, false, false, false},
                      SightCase{"BehindAWall", 180.0f, {0, 0, 10}, true, false, true, false},
                      SightCase{
                          "AnotherCharacterInTheWay", 180.0f, {0, 0, 10}, false, true, true, false},
                      // The player stands right above the grunt: no horizontal direction.
                      SightCase{"StraightBelow", 180.0f, {0, -6, 0}, false, false, false, false}),
    [](const ::testing::TestParamInfo<SightCase>& param) { return param.param.name; });

// Straight up is 90 degrees away from a level forward direction, so no limit below 90 may let the
// player in. InSightCone is asked directly and no frame runs, which keeps polling and the ray out
// of the result.
TEST_F(GenericEnemyTest, APlayerStraightAboveIsOutsideEveryConeUnderNinetyDegrees) {
  Grunt grunt = SpawnGrunt("Grunt", {{0, -6, 0}, 180.0f});
  for (float angle : {1.0f, 35.0f, 60.0f, 89.0f}) {
    grunt.enemy->sightAngle = angle;
    EXPECT_FALSE(grunt.enemy->InSightCone(*player_.player)) << angle;
  }
}

TEST_F(GenericEnemyTest, TheFirstTestRunsInTheFirstFrameAndPollingRunsInScaledTime) {
  // With the sight blocked at the first test and cleared one frame later, the next test comes
  // 0.075 s of scaled time after the first one, which is twice as long in real time at half
  // speed. The first shot still comes 0.3 real seconds after the sighting.
  for (float scale : {1.0f, 0.5f}) {
    SCOPED_TRACE(scale);
    // Set before the grunt spawns, so that its whole wait between two sight tests passes at this
    // speed.
    engine::Time::SetTimeScale(scale);
    engine::SceneObject& wall = Wall();
    Grunt grunt = SpawnGrunt("Grunt");
    EnemyEvents events;
    events.Listen(*grunt.enemy, Eng());
    Frames(1);  // the first frame: the first test, blocked
    // Taken right after the frame of the blocked test, as the start of the measured wait. The wall
    // goes only after that, otherwise the first test would already succeed and there would be no
    // interval to measure.
    const double firstTest = RealNow();
    EXPECT_TRUE(grunt.enemy->Searching());
    engine::Destroy(&wall);
    ASSERT_TRUE(RunUntil([&] { return !events.sightTimes.empty(); }, 1.0));
    // The scaled wait turned into real seconds: 0.075 / 1 = 0.075 at full speed and 0.075 / 0.5 =
    // 0.15 at half speed.
    const double interval = GenericEnemy::kSightInterval / scale;
    EXPECT_GE(events.sightTimes[0] - firstTest, interval - 1e-6);
    // A test can run only in a frame, so the sighting may come up to one frame after the interval
    // is over. It may not come earlier, apart from rounding.
    EXPECT_LE(events.sightTimes[0] - firstTest, interval + kFrame + 1e-6);

    ASSERT_TRUE(RunUntil([&] { return !fires->empty(); }, 1.0));
    ASSERT_EQ(events.autoShotTimes.size(), 1u);
    // The 0.3 is not divided by the scale. If the delay ran in scaled time, the pass at half speed
    // would measure about 0.6 and fail here.
    EXPECT_NEAR(events.autoShotTimes[0] - events.sightTimes[0], 0.3, kFrame + 1e-6);
    // Exact equality is meant: the event and the weapon's fire belong to the same frame and read
    // the same clock value.
    EXPECT_EQ(fires->at(0).realTime, events.autoShotTimes[0]);
    EXPECT_EQ(fires->at(0).target, player_.player);
    // Clears up for the next scale. The extra frame lets the destruction take effect, and the
    // emptied list keeps the next wait for a shot from ending at once on the old one.
    engine::Destroy(grunt.root);
    Frames(1);
    fires->clear();
  }
}

TEST_F(GenericEnemyTest, SeeingShowsTheIndicatorSetsTheTriggerAndNamesTheVictim) {
  Grunt grunt = MakeGrunt("Grunt");
  // Switched on before wake-up, so that the checks can tell at which moment the enemy hides it.
  grunt.indicator->SetActive(true);
  grunt.Wake();
  EXPECT_TRUE(grunt.indicator->IsActiveSelf());  // hidden at the first frame, not at wake-up
  // Searching is also false before the first frame, when nothing has been looked for yet. On its
  // own it does not prove a sighting, so tests run a frame first or check the events too.
  EXPECT_FALSE(grunt.enemy->Searching());
  EnemyEvents events;
  events.Listen(*grunt.enemy, Eng());
  // This single frame hides the indicator, runs the first sight test and shows the indicator
  // again. The first shot is then pending and not yet fired.
  Frames(1);
  EXPECT_EQ(events.lines, std::vector<std::string>{"SeeVictim"});
  EXPECT_EQ(events.victims, std::vector<PlayerCharacter*>{player_.player});
  EXPECT_TRUE(grunt.indicator->IsActiveSelf());
  EXPECT_TRUE(grunt.animator->IsTriggerSet("SeePlayer"));
  EXPECT_TRUE(grunt.enemy->ShotPending());
  EXPECT_FALSE(grunt.enemy->IsDead());
}

TEST_F(GenericEnemyTest, ACharacterWithoutASightPointIsSoughtAtItsAimPoint) {
  engine::SceneObject& chest = Create("Chest");
  chest.GetTransform().SetParent(&player_.player->GetTransform(), false);
  chest.GetTransform().SetLocalPosition({0, 1.2f, 0});
  // Both points are changed before the grunt spawns, since the first frame already looks for the
  // character. With the sight point cleared, only the aim point is left to look at, here 1.2 units
  // above the character's origin.
  player_.player->enemyTargetPoint = &chest.GetTransform();
  player_.player->enemySightBoundsPoint.Reset();
  Grunt grunt = SpawnGrunt("Grunt");
  Frames(1);
  EXPECT_FALSE(grunt.enemy->Searching());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(GenericEnemyTest, SeeingWithoutACharacterAimsNothingAndShootsNothing) {
  GruntOptions options;
  options.solver = true;
  // Keeps the grunt from seeing the player by itself. Its own shot would then be pending, and an
  // alert that comes during that time is ignored.
  Wall();
  Grunt grunt = SpawnGrunt("Grunt", options);
  EnemyEvents events;
  events.Listen(*grunt.enemy, Eng());
  Frames(1);
  // A null character still counts as an alert: SeeVictim is raised with a null victim and the
  // solver is switched on, but its target does not change.
  grunt.enemy->SetTargetPlayer(nullptr);
  EXPECT_EQ(events.victims, std::vector<PlayerCharacter*>{nullptr});
  EXPECT_EQ(grunt.solver->Target(), &grunt.root->GetTransform());  // left where it was parked
  EXPECT_TRUE(grunt.solver->IsEnabled());
  grunt.enemy->ShootToTarget();
  Frames(10);  // no turning toward nobody
  EXPECT_TRUE(fires->empty());
  EXPECT_TRUE(Errors().empty());
}

// ---- alerts and shots ------------------------------------------------------------------------

TEST_F(GenericEnemyTest, AnAlertWhileTheOwnShotIsPendingIsIgnoredAndTakenAfterIt) {
  Grunt grunt = SpawnGrunt("Grunt");
  EnemyEvents events;
  events.Listen(*grunt.enemy, Eng());
  Frames(1);
  ASSERT_TRUE(grunt.enemy->ShotPending());
  // Undoes what the sighting switched on. Without this the checks below could not tell an ignored
  // alert from one that was taken.
  grunt.indicator->SetActive(false);
  grunt.animator->ResetTrigger("SeePlayer");

  grunt.enemy->SetTargetPlayer(nullptr);  // ignored: the character stays
  EXPECT_EQ(grunt.enemy->Player(), player_.player);
  EXPECT_FALSE(grunt.indicator->IsActiveSelf());
  // Passes the 0.3 s of the pending shot. Once it has been fired the enemy takes alerts again, as
  // the next call shows.
  Seconds(0.4);
  EXPECT_EQ(fires->size(), 1u);
  EXPECT_FALSE(grunt.enemy->ShotPending());

  grunt.enemy->SetTargetPlayer(player_.player);
  EXPECT_TRUE(grunt.indicator->IsActiveSelf());
  EXPECT_TRUE(grunt.animator->IsTriggerSet("SeePlayer"));
  // Two sightings for three causes: the own one and the second alert. The ignored alert raised no
  // event.
  EXPECT_EQ(events.lines, (std::vector<std::string>{"SeeVictim", "AutoShot", "SeeVictim"}));
  Seconds(1.0);
  EXPECT_EQ(fires->size(), 1u);  // an alert brings no shot of its own
}

TEST_F(GenericEnemyTest, AnAlertBeforeAnySightingEndsTheSearchWithoutAShot) {
  // With the sight blocked, the alert alone can end the search. That path starts no first shot,
  // unlike an own sighting.
  Wall();
  Grunt grunt = SpawnGrunt("Grunt");
  EnemyEvents events;
  events.Listen(*grunt.enemy, Eng());
  Frames(2);
  grunt.enemy->SetTargetPlayer(player_.player);
  EXPECT_FALSE(grunt.enemy->Searching());
  Seconds(1.0);
  EXPECT_EQ(events.lines, std::vector<std::string>{"SeeVictim"});
  EXPECT_TRUE(fires->empty());
  // Repeats the alert with the character the enemy already has: SeeVictim is raised again, and the
  // earlier check for no shots is not affected by it.
  grunt.enemy->Steady();  // the same again, from an animation event
  EXPECT_EQ(events.lines, (std::vector<std::string>{"SeeVictim", "SeeVictim"}));
}

TEST_F(GenericEnemyTest, AChainShotFiresAtOnceAndCancelsThePendingOwnShot) {
  Grunt grunt = SpawnGrunt("Grunt");
  EnemyEvents events;
  events.Listen(*grunt.enemy, Eng());
  Frames(1);
  // Fires inside the call, without waiting for a frame, which is why the shot is expected on the
  // next line.
  grunt.enemy->ShootToTarget();
  ASSERT_EQ(fires->size(), 1u);
  EXPECT_EQ(fires->at(0).target, player_.player);
  EXPECT_FALSE(grunt.enemy->ShotPending());
  // Well past the 0.3 s at which the own shot was due, so a second entry would mean that it had
  // not been cancelled.
  Seconds(1.0);
  EXPECT_EQ(fires->size(), 1u);
  EXPECT_EQ(events.lines, std::vector<std::string>{"SeeVictim"});  // no AutoShot

  // A disabled enemy ignores its turn in the chain, so the count stays at 1.
  grunt.enemy->SetEnabled(false);
  grunt.enemy->ShootToTarget();
  EXPECT_EQ(fires->size(), 1u);
}

struct WeaponCase {
  const char* name;
  bool hasWeapon;
  // This and the magazine size count only when there is a weapon. In the case without one they are
  // not applied.
  bool weaponEnabled;
  int magSize;
};

class UnusableWeaponTest : public GenericEnemyTest,
                           public ::testing::WithParamInterface<WeaponCase> {};

// The enemy behaves as usual up to the trigger: it sees, waits and raises AutoShot, so a squad
// that listens still hears of the shot. Only the firing is replaced by a warning.
TEST_P(UnusableWeaponTest, TheShotIsAnnouncedAndWarnedAboutButNotFired) {
  const WeaponCase& c = GetParam();
  GruntOptions options;
  options.weapon = c.hasWeapon;
  Grunt grunt = MakeGrunt("Grunt", options);
  if (grunt.weapon != nullptr) {
    // Set before wake-up, so the weapon is already unusable when the enemy first deals with it.
    grunt.weapon->magSize = c.magSize;
    grunt.weapon->SetEnabled(c.weaponEnabled);
  }
  grunt.Wake();
  EnemyEvents events;
  events.Listen(*grunt.enemy, Eng());
  Seconds(0.5);
  EXPECT_EQ(events.lines, (std::vector<std::string>{"SeeVictim", "AutoShot"}));
  EXPECT_EQ(WarningCount(kNoWeapon), 1);
  // Each attempt warns again: the own shot gave the first warning and this chain shot gives the
  // second.
  grunt.enemy->ShootToTarget();
  EXPECT_EQ(WarningCount(kNoWeapon), 2);
  EXPECT_TRUE(fires->empty());
  EXPECT_FALSE(grunt.enemy->Searching());  // still seeing
  // A missing weapon is an authoring warning (the enemy works, it only never fires), reported
  // once at wake-up with the path.
  EXPECT_EQ(log_.Count("'Grunt' Enemy.GenericEnemy.weapon: no weapon is set: the enemy aims but "
                       "never fires"),
            c.hasWeapon ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnusableWeaponTest,
                         ::testing::Values(WeaponCase{"NoWeapon", false, true, 8},
                                           WeaponCase{"DisabledWeapon", true, false, 8},
                                           WeaponCase{"EmptyMagazine", true, true, 0}),
                         [](const ::testing::TestParamInfo<WeaponCase>& param) {
                           return param.param.name;
                         });

// ---- turning -----------------------------------------------------------------------------------

TEST_F(GenericEnemyTest, ASeeingEnemyTurnsTowardThePlayerByHalfTheFrameTimeOfTheRestEachFrame) {
  // 30 degrees away from the player's direction of 180, which is inside the cone, so this grunt
  // sees in the first frame and has a turn to make.
  Grunt grunt = SpawnGrunt("Grunt", {{0, 0, 10}, 210.0f});
  GruntOptions still;
  still.position = {3, 0, 10};
  still.yaw = 210.0f;
  Grunt calm = MakeGrunt("Calm", still);
  // This one keeps its yaw because the turning is switched off, while the third grunt keeps its
  // yaw because it has not seen anyone.
  calm.enemy->autoLookAt = false;
  calm.Wake();
  GruntOptions away;
  away.position = {-3, 0, 10};
  away.yaw = 30.0f;  // looks away: still searching
  Grunt searching = SpawnGrunt("Searching", away);
  Frames(1);
  ASSERT_FALSE(grunt.enemy->Searching());
  ASSERT_TRUE(searching.enemy->Searching());

  // The look rotation toward the player at the origin has yaw 180 (-180); the rest of the turn
  // shrinks by the same fraction every frame.
  float expected = 180.0f + Yaw(*grunt.enemy);
  // The grunt's yaw reads about -150, so about 30 degrees are left. The bound is 29 because the
  // frame of the sighting may already have taken a small part of the turn.
  EXPECT_GT(expected, 29.0f);
  for (int frame = 0; frame < 60; ++frame) {
    Frames(1);
    // Each frame takes the same fraction of what is left, not a fixed angle. The turn therefore
    // slows down near the end and does not overshoot.
    expected *= 1.0f - kFrame * GenericEnemy::kTurnRate;
  }
  EXPECT_NEAR(180.0f + Yaw(*grunt.enemy), expected, 0.05f);
  const Vec3 up = grunt.enemy->GetTransform().Up();
  // The turn goes around the vertical axis only, so the body must not tilt on the way.
  EXPECT_NEAR(up.y, 1.0f, 1e-5f);
  // Adding 360 undoes the wrap of Yaw: -150 + 360 = 210. The searching grunt's yaw of 30 needs no
  // such shift.
  EXPECT_NEAR(360.0f + Yaw(*calm.enemy), 210.0f, 1e-3f);
  EXPECT_NEAR(Yaw(*searching.enemy), 30.0f, 1e-3f);

  // A dead enemy stops turning.
  grunt.enemy->Kill(WeaponHit());
  const float yawAtDeath = Yaw(*grunt.enemy);
  Frames(10);
  EXPECT_NEAR(Yaw(*grunt.enemy), yawAtDeath, 1e-3f);
}

// ---- arm solver --------------------------------------------------------------------------------

TEST_F(GenericEnemyTest, TheArmSolverIsParkedAtTheFirstFrameAimedAtSightAndOffAtDeath) {
  GruntOptions options;
  options.solver = true;
  // Holds off the sighting, so the solver can be checked in its parked state before the alert aims
  // it.
  Wall();
  Grunt grunt = SpawnGrunt("Grunt", options);
  Frames(1);
  EXPECT_EQ(grunt.solver->Target(), &grunt.root->GetTransform());
  EXPECT_FALSE(grunt.solver->IsEnabled());
  EXPECT_EQ(grunt.solver->Bones().size(), 3u);  // initialised

  grunt.enemy->SetTargetPlayer(player_.player);
  EXPECT_EQ(grunt.solver->Target(), player_.player->Target());
  // The pole follows the same point as the target, so both must be set when the enemy aims.
  EXPECT_EQ(grunt.solver->Pole.Get(), player_.player->Target());
  EXPECT_TRUE(grunt.solver->IsEnabled());
  // Aiming switches the solver on and off between sighting and death. It is used here after the
  // alert has given the solver its target.
  grunt.enemy->Aiming(false);
  EXPECT_FALSE(grunt.solver->IsEnabled());
  grunt.enemy->Aiming(true);
  EXPECT_TRUE(grunt.solver->IsEnabled());

  grunt.torso->Trigger(EnemyShot());
  EXPECT_FALSE(grunt.solver->IsEnabled());
  EXPECT_FALSE(grunt.indicator->IsActiveSelf());
}

TEST_F(GenericEnemyTest, ASolverWithoutAReferenceIsReportedOnceAndTheEnemyStillShoots) {
  GruntOptions options;
  options.solver = true;
  Grunt grunt = MakeGrunt("Grunt", options);
  // Removed before wake-up, because both the solver's own check and the enemy's use of it start
  // from there.
  grunt.solver->referenceForward.Reset();
  grunt.Wake();
  Seconds(0.5);
  // The solver's authoring rule at its wake-up, then the enemy that gives up on the solver.
  ASSERT_EQ(Errors().size(), 2u);
  EXPECT_NE(Errors()[0].find(
                "FastIKFabric.referenceForward: no referenceForward is set: every aim of this "
                "solver fails"),
            std::string::npos)
      << Errors()[0];
  // rfind from position 0 equals 0 only when the message begins with this text. The reason that
  // follows it is left open.
  EXPECT_EQ(Errors()[1].rfind("Enemy 'Grunt': its arm solver cannot be used: ", 0), 0u)
      << Errors()[1];
  EXPECT_FALSE(grunt.solver->IsEnabled());
  EXPECT_EQ(fires->size(), 1u);
  grunt.enemy->Aiming(true);  // left alone
  EXPECT_FALSE(grunt.solver->IsEnabled());
}

// ---- death -------------------------------------------------------------------------------------

TEST_F(GenericEnemyTest, AHitCancelsThePendingShotAndCompletesTheDeathInOrder) {
  Grunt grunt = SpawnGrunt("Grunt");
  EnemyEvents events;
  events.Listen(*grunt.enemy, Eng());
  auto* mainBody = grunt.root->GetComponent<engine::Rigidbody>();
  std::vector<std::string> order;
  // Looks at the enemy from inside the event: it already counts as dead and its indicator is
  // hidden, but the component is still enabled. Listeners may rely on that state, so the disabling
  // has to stay the last step.
  grunt.enemy->Dead.Subscribe([&](GenericEnemy& sender) {
    EXPECT_EQ(&sender, grunt.enemy);
    EXPECT_TRUE(sender.IsDead());
    EXPECT_FALSE(grunt.indicator->IsActiveSelf());
    order.push_back(sender.IsEnabled() ? "Dead" : "Dead (disabled)");
  });
  grunt.enemy->diedAction.AddListener(
      [&] { order.push_back(grunt.enemy->IsEnabled() ? "diedAction" : "diedAction (disabled)"); });
  Frames(1);
  ASSERT_TRUE(grunt.enemy->ShotPending());

  grunt.head->Trigger(EnemyShot());
  EXPECT_EQ(order, (std::vector<std::string>{"Dead", "diedAction"}));  // disabled last
  EXPECT_FALSE(grunt.enemy->IsEnabled());
  EXPECT_FALSE(grunt.enemy->ShotPending());
  // From now on physics moves the body, so it can fall.
  EXPECT_FALSE(mainBody->IsKinematic());
  Seconds(1.0);
  EXPECT_TRUE(fires->empty());
  EXPECT_EQ(events.lines, (std::vector<std::string>{"SeeVictim", "Dead"}));

  // A dead enemy dies once: neither a second shot nor Kill completes another death.
  grunt.torso->Trigger(EnemyShot());
  EXPECT_EQ(order.size(), 2u);
  grunt.enemy->Kill(WeaponHit());
  EXPECT_EQ(order, (std::vector<std::string>{"Dead", "diedAction"}));
}

TEST_F(GenericEnemyTest, OnceTheLevelIsOverThePendingFirstShotIsDroppedAndNoTurnFires) {
  Grunt grunt = SpawnGrunt("Grunt");
  EnemyEvents events;
  events.Listen(*grunt.enemy, Eng());
  Frames(1);
  ASSERT_TRUE(grunt.enemy->ShotPending());
  // Comes while the first shot is still pending, so the end of the level has to stop both that
  // shot and a later chain turn.
  player_.levelEnd->ReportLevelFinished(true, 100, 100, 1.0f);
  Seconds(1.0);
  grunt.enemy->ShootToTarget();  // its turn in a chain
  Seconds(0.5);
  EXPECT_TRUE(fires->empty());
  EXPECT_FALSE(grunt.enemy->ShotPending());
  EXPECT_EQ(events.lines, std::vector<std::string>{"SeeVictim"});  // no AutoShot: no chain
}

// A fatal elemental hit ends the enemy's shooting at once: no first shot while it burns,
// freezes or turns to stone, no sighting, and a second hit on another zone changes nothing.
struct ElementalHitCase {
  const char* name;
  WeaponAbility ability;
  double seconds;  // the effect's stand-alone run
};

class ElementalHit : public GenericEnemyTest,
                     public ::testing::WithParamInterface<ElementalHitCase> {};

// Runs one fatal hit through each elemental effect. Between the hit and the end of the effect the
// enemy is Dying: it no longer acts, but Dead and diedAction are still to come, and each must come
// once.
TEST_P(ElementalHit, BeforeTheFirstShotEndsTheShootingAndTheEnemyDiesOnce) {
  const ElementalHitCase& c = GetParam();
  Grunt grunt = MakeGrunt("Grunt");
  engine::SceneObject& effects =
      grunt.root->GetTransform().AdoptChild(engine::SceneObject::CreateDetached("Effects"));
  auto& particles = effects.AddComponent<engine::ParticleEffect>();
  auto& shell = effects.GetTransform().AdoptChild(engine::SceneObject::CreateDetached("Shell"));
  Weapon::AmmoEffects::ElementalDamageHandler* effect = nullptr;
  // Each handler gets only the parts it works with: fire and ice the particle effect, ice and
  // stone the shell, and stone the effects object itself.
  if (c.ability == WeaponAbility::Burn) {
    auto& fire = effects.AddComponent<Weapon::AmmoEffects::FireDamageHandler>();
    fire.fireFx = &particles;
    effect = &fire;
  } else if (c.ability == WeaponAbility::Freeze) {
    auto& ice = effects.AddComponent<Weapon::AmmoEffects::IceDamageHandler>();
    ice.iceFx = &particles;
    ice.ice = &shell.GetTransform();
    effect = &ice;
  } else {
    auto& stone = effects.AddComponent<Weapon::AmmoEffects::StoneDamageHandler>();
    stone.dustParticleSystem = &effects;
    stone.ice = &shell.GetTransform();
    effect = &stone;
  }
  // Maps just the tested ability, and does so before wake-up, so the hit below finds its effect
  // ready.
  grunt.enemy->hitEffectMap = {{c.ability, effect}};
  grunt.Wake();
  EnemyEvents events;
  events.Listen(*grunt.enemy, Eng());
  int diedActions = 0;
  grunt.enemy->diedAction.AddListener([&] { ++diedActions; });
  Frames(1);
  ASSERT_TRUE(grunt.enemy->ShotPending());

  grunt.torso->Trigger(EnemyShot(c.ability));
  EXPECT_EQ(grunt.enemy->Life(), Enemy::EnemyLife::Dying);
  EXPECT_FALSE(grunt.enemy->ShotPending());
  grunt.enemy->ShootToTarget();  // its turn in a chain
  // Would raise a second SeeVictim if a dying enemy still took alerts. The list of events further
  // down shows that it does not.
  grunt.enemy->SetTargetPlayer(player_.player);
  Seconds(0.5);
  // Lands half a second into the effect. The shortest run is 0.8 s, so in all three cases the
  // enemy is hit while the first effect is still going.
  grunt.head->Trigger(EnemyShot(c.ability));
  // Waits for the full run plus a second to spare, for example 2.2 s for ice, so that a second
  // death would have had time to show.
  Seconds(c.seconds + 1.0);
  EXPECT_TRUE(fires->empty());
  EXPECT_EQ(events.lines, (std::vector<std::string>{"SeeVictim", "Dead"}));
  EXPECT_EQ(diedActions, 1);
  EXPECT_TRUE(grunt.enemy->IsDead());
  EXPECT_FALSE(grunt.enemy->IsEnabled());
  // The frozen body stands again (its zones would open with it), but it is dead: its zones
  // stay closed and shots on them do nothing, whatever the effect.
  EXPECT_FALSE(grunt.torso->IsEnabled());
  EXPECT_FALSE(grunt.head->IsEnabled());
  grunt.torso->Trigger(EnemyShot(c.ability));
  grunt.head->Trigger(EnemyShot(c.ability));
  // Waits just as long again, because an effect started by these late shots would report its death
  // only at its end.
  Seconds(c.seconds + 1.0);
  EXPECT_EQ(events.lines, (std::vector<std::string>{"SeeVictim", "Dead"}));
  EXPECT_EQ(diedActions, 1);
}

INSTANTIATE_TEST_SUITE_P(StandAloneRuns, ElementalHit,
                         ::testing::Values(ElementalHitCase{"Fire", WeaponAbility::Burn, 2.0},
                                           ElementalHitCase{"Ice", WeaponAbility::Freeze, 1.2},
                                           ElementalHitCase{"Stone", WeaponAbility::Stone, 0.8}),
                         [](const ::testing::TestParamInfo<ElementalHitCase>& param) {
                           return param.param.name;
                         });

}  // namespace
}  // namespace enemies_test
