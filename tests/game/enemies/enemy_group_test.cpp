// Component groups and their stepped walks; enemy groups: the hive sight, the shooting chain and
// its timeline, the first shooter out of the chain, dying and destroyed members, the group's
// death, kill switches and authoring errors.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/render/particle_effect.h"
#include "engine/runtime/time.h"
#include "game/enemies/component_group.h"
#include "game/enemies/enemy_group.h"
#include "game/enemies/generic_prop.h"
#include "game/weapons/fire_damage_handler.h"
#include "tests/game/enemies/standard_enemy_fixture.h"

namespace enemies_test {
namespace {

using Enemy::EnemyGroup;
using Enemy::GenericEnemy;
using Weapon::WeaponHit;
using Lines = std::vector<std::string>;

WeaponHit MemberShot() {
  WeaponHit hit({0, 1, 9}, {0, 1, 1}, {0, 0, 1});
  hit.impulse = 2.0f;
  return hit;
}

// ---- ComponentGroup and SteppedAction -----------------------------------------------------------

using TargetGroup = Misc::ComponentGroup<TestShootTarget>;

class ComponentGroupTest : public ActorTest {
 protected:
  TestShootTarget& Target(const std::string& name) {
    return Create(name).AddComponent<TestShootTarget>();
  }
  TargetGroup& Group(std::vector<engine::Ref<TestShootTarget>> members) {
    engine::SceneObject& o = CreateInactive("Squad");
    auto& group = o.AddComponent<TargetGroup>();
    group.group = std::move(members);
    o.SetActive(true);
    return group;
  }
  static Lines Names(const TargetGroup& group) {
    Lines names;
    for (const engine::Ref<TestShootTarget>& member : group) names.push_back(member->GetName());
    return names;
  }
  /// Walks `action` to its end, naming each member stepped on.
  static Lines Walk(TargetGroup::SteppedAction& action) {
    Lines names;
    while (action.NextAction([&](TestShootTarget& t) { names.push_back(t.GetName()); })) {
    }
    return names;
  }
};

TEST_F(ComponentGroupTest, MembersAreTakenOnceInOrderAndRemovalOnlyDiscards) {
  TestShootTarget& a = Target("A");
  TestShootTarget& b = Target("B");
  TestShootTarget& c = Target("C");
  TestShootTarget& stranger = Target("Stranger");
  TargetGroup& group = Group({&a, &b, &a, nullptr, &c, &b});
  EXPECT_EQ(Names(group), (Lines{"A", "B", "C"}));
  EXPECT_EQ(group.Count(), 3);
  EXPECT_EQ(Errors(), Lines{"Group 'Squad': group entry 3 names no member"});

  group.Remove(&stranger);
  group.Remove(nullptr);
  EXPECT_EQ(group.Count(), 3);
  group.Remove(&b);
  group.Remove(&b);
  EXPECT_EQ(group.Count(), 2);
  EXPECT_TRUE(group.IsDiscarded(&b));
  EXPECT_EQ(Names(group), (Lines{"A", "B", "C"}));  // still a member
}

TEST_F(ComponentGroupTest, WalksSkipDiscardedAndDestroyedMembersAndEndEveryTimeWhenExhausted) {
  TestShootTarget& a = Target("A");
  TestShootTarget& b = Target("B");
  TestShootTarget& c = Target("C");
  TestShootTarget& d = Target("D");
  TargetGroup& group = Group({&a, &b, &c, &d});
  auto shared = group.GetActionGroup();
  auto detached = group.DetachActionGroup();
  Lines steps;
  int ends = 0;
  shared->Step.Subscribe([&](TestShootTarget& t) { steps.push_back("Step " + t.GetName()); });
  shared->End.Subscribe([&](TargetGroup::SteppedAction& action) {
    EXPECT_EQ(&action, shared.get());
    ++ends;
  });

  // The callback comes before Step.
  EXPECT_TRUE(
      shared->NextAction([&](TestShootTarget& t) { steps.push_back("cb " + t.GetName()); }));
  EXPECT_EQ(steps, (Lines{"cb A", "Step A"}));

  group.Remove(&b);
  engine::Destroy(&c.GetSceneObject());
  Frames(1);
  EXPECT_EQ(Walk(*shared), Lines{"D"});
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(shared->NextAction());
  EXPECT_EQ(ends, 2);
  // The detached walk has its own discard set: B is still in it; C is gone for every walk.
  EXPECT_EQ(Walk(*detached), (Lines{"A", "B", "D"}));
}

TEST_F(ComponentGroupTest, APredicateStepRaisesStepFirstAndDiscardsWhenItAnswersTrue) {
  TestShootTarget& a = Target("A");
  TestShootTarget& b = Target("B");
  TargetGroup& group = Group({&a, &b});
  auto action = group.GetActionGroup();
  Lines order;
  action->Step.Subscribe([&](TestShootTarget& t) { order.push_back("Step " + t.GetName()); });
  auto discardA = [&](TestShootTarget& t) {
    order.push_back("cb " + t.GetName());
    return t.GetName() == "A";
  };
  EXPECT_TRUE(action->NextAction(discardA));
  EXPECT_TRUE(action->NextAction(discardA));
  EXPECT_FALSE(action->NextAction(discardA));
  EXPECT_EQ(order, (Lines{"Step A", "cb A", "Step B", "cb B"}));
  EXPECT_EQ(group.Count(), 1);  // the shared discard set took A
  EXPECT_TRUE(group.IsDiscarded(&a));
  EXPECT_FALSE(group.IsDiscarded(&b));
}

// ---- EnemyGroup
// -------------------------------------------------------------------------------------

/// What a group and its members did, with the real time (relative to `t0`) it happened at.
struct Timeline {
  double t0 = 0;
  std::vector<std::pair<double, std::string>> lines;
  void Note(double now, const std::string& line) { lines.emplace_back(now - t0, line); }
};

class EnemyGroupTest : public StandardEnemyTest {
 protected:
  ~EnemyGroupTest() override { engine::Time::SetTimeScale(1.0f); }

  /// A, at (0, 0, 10), sees the player at its first frame; B and C stand beside it looking away.
  void SpawnSquad() {
    a_ = SpawnGrunt("A");
    b_ = SpawnGrunt("B", {{3, 0, 10}, 0.0f});
    c_ = SpawnGrunt("C", {{-3, 0, 10}, 0.0f});
  }
  EnemyGroup& MakeGroup(const std::vector<Grunt*>& members,
                        const std::function<void(EnemyGroup&)>& setUp = nullptr) {
    engine::SceneObject& o = CreateInactive("Squad");
    auto& group = o.AddComponent<EnemyGroup>();
    for (Grunt* g : members) group.group.emplace_back(g->enemy);
    if (setUp) setUp(group);
    o.SetActive(true);
    return group;
  }
  /// Notes sightings, first shots, deaths and fire requests of the members, and the chain's end.
  void Record(EnemyGroup& group, Timeline& timeline) {
    for (const engine::Ref<GenericEnemy>& member : group) {
      GenericEnemy* enemy = member.Get();
      const std::string name = enemy->GetName();
      enemy->SeeVictim.Subscribe([this, &timeline, name](GenericEnemy&, PlayerCharacter*) {
        timeline.Note(RealNow(), "see " + name);
      });
      enemy->AutoShot.Subscribe(
          [this, &timeline, name](GenericEnemy&) { timeline.Note(RealNow(), "auto " + name); });
      enemy->Dead.Subscribe(
          [this, &timeline, name](GenericEnemy&) { timeline.Note(RealNow(), "dead " + name); });
    }
    group.ActionGroup()->End.Subscribe(
        [this, &timeline](auto&) { timeline.Note(RealNow(), "end"); });
  }
  /// The fire requests as timeline lines.
  void AddFires(Timeline& timeline) const {
    for (const FireRecord& f : *fires) timeline.Note(f.realTime, "fire " + f.enemy);
    std::stable_sort(timeline.lines.begin(), timeline.lines.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
  }
  static void ExpectTimeline(const Timeline& timeline,
                             const std::vector<std::pair<double, std::string>>& expected) {
    ASSERT_EQ(timeline.lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(timeline.lines[i].second, expected[i].second) << i;
      // Each scaled wait of the chain ends at a frame boundary, so it may run one frame long.
      EXPECT_NEAR(timeline.lines[i].first, expected[i].first, 3 * kFrame)
          << timeline.lines[i].second;
    }
  }

  Grunt a_, b_, c_;
};

TEST_F(EnemyGroupTest, AGroupOfThreeSeesShootsAlertsAndChainsOnItsTimeline) {
  SpawnSquad();
  EnemyGroup& group = MakeGroup({&a_, &b_, &c_});
  Timeline timeline;
  Record(group, timeline);
  Frames(1);  // A sees the player
  timeline.t0 = RealNow();
  Seconds(6.0);
  AddFires(timeline);

  // A's own shot at 0.3 s; the hive sight at 1.5 s alerts A, B and C (A's own shot is no longer
  // pending, so it enters the seeing state again); the chain asks B at 1.8 s and C at 3.3 s and
  // is exhausted at 4.8 s.
  ExpectTimeline(timeline, {{0.0, "see A"},
                            {0.3, "auto A"},
                            {0.3, "fire A"},
                            {1.5, "see A"},
                            {1.5, "see B"},
                            {1.5, "see C"},
                            {1.8, "fire B"},
                            {3.3, "fire C"},
                            {4.8, "end"}});
  EXPECT_TRUE(group.Idle().empty());
  EXPECT_EQ(group.Count(), 2);  // A, the first shooter, is out of the chain and the count
  EXPECT_FALSE(group.NextShot());
}

TEST_F(EnemyGroupTest, AMemberDeadBeforeItsTurnIsSkippedAndNotAlerted) {
  SpawnSquad();
  EnemyGroup& group = MakeGroup({&a_, &b_, &c_});
  Timeline timeline;
  Record(group, timeline);
  Frames(1);
  timeline.t0 = RealNow();
  Seconds(1.0);
  b_.torso->Trigger(MemberShot());
  EXPECT_FALSE(b_.indicator->IsActiveSelf());
  Seconds(5.0);
  AddFires(timeline);

  ExpectTimeline(timeline, {{0.0, "see A"},
                            {0.3, "auto A"},
                            {0.3, "fire A"},
                            {1.0, "dead B"},
                            {1.5, "see A"},
                            {1.5, "see C"},
                            {1.8, "fire C"},
                            {3.3, "end"}});
  // The hive sight passes the dead member by: no marker over the corpse, no arm aimed.
  EXPECT_FALSE(b_.indicator->IsActiveSelf());
  EXPECT_EQ(group.Count(), 1);
}

// A member hit with an elemental shot is dying: it loses its turn in the chain at once (the
// next living member shoots in its place) and never fires while it burns.
TEST_F(EnemyGroupTest, AMemberBurningBeforeItsTurnLosesItAndTheNextShootsInItsPlace) {
  a_ = SpawnGrunt("A");
  b_ = MakeGrunt("B", {{3, 0, 10}, 0.0f});
  engine::SceneObject& flames =
      b_.root->GetTransform().AdoptChild(engine::SceneObject::CreateDetached("Flames"));
  auto& fx = flames.AddComponent<engine::ParticleEffect>();
  auto& fire = b_.root->GetTransform()
                   .AdoptChild(engine::SceneObject::CreateDetached("Fire"))
                   .AddComponent<Weapon::AmmoEffects::FireDamageHandler>();
  fire.fireFx = &fx;
  b_.enemy->hitEffectMap = {{Weapon::Ammo::WeaponAbility::Burn, &fire}};
  b_.Wake();
  c_ = SpawnGrunt("C", {{-3, 0, 10}, 0.0f});
  EnemyGroup& group = MakeGroup({&a_, &b_, &c_});
  Timeline timeline;
  Record(group, timeline);
  Frames(1);
  timeline.t0 = RealNow();
  Seconds(1.7);  // alerted at 1.5 s; B's turn would come at 1.8 s
  WeaponHit burn = MemberShot();
  burn.handler = Weapon::Ammo::WeaponAbility::Burn;
  b_.torso->Trigger(burn);
  Seconds(4.0);
  AddFires(timeline);

  // C shoots at B's time, and the chain ends a turn earlier; B dies when its fire is out.
  ExpectTimeline(timeline, {{0.0, "see A"},
                            {0.3, "auto A"},
                            {0.3, "fire A"},
                            {1.5, "see A"},
                            {1.5, "see B"},
                            {1.5, "see C"},
                            {1.8, "fire C"},
                            {3.3, "end"},
                            {3.7, "dead B"}});
}

TEST_F(EnemyGroupTest, TheHiveSightRunsInRealTimeAndTheChainInScaledTime) {
  engine::Time::SetTimeScale(0.5f);
  SpawnSquad();
  EnemyGroup& group = MakeGroup({&a_, &b_, &c_});
  Timeline timeline;
  Record(group, timeline);
  Frames(1);
  timeline.t0 = RealNow();
  Seconds(9.0);
  AddFires(timeline);

  // At half speed: A's own shot and the hive sight keep their real times; the chain's waits of
  // 1.5 scaled seconds take 3 real seconds each.
  ExpectTimeline(timeline, {{0.0, "see A"},
                            {0.3, "auto A"},
                            {0.3, "fire A"},
                            {1.5, "see A"},
                            {1.5, "see B"},
                            {1.5, "see C"},
                            {3.3, "fire B"},
                            {6.3, "fire C"}});
  EXPECT_TRUE(group.ChainStarted());
}

TEST_F(EnemyGroupTest, NextShotDrawsFromTheSameChainSoEachMemberShootsOnce) {
  SpawnSquad();
  EnemyGroup& group = MakeGroup({&a_, &b_, &c_});
  Timeline timeline;
  Record(group, timeline);
  Frames(1);
  timeline.t0 = RealNow();
  Seconds(0.5);
  ASSERT_TRUE(group.NextShot());  // a scenario step's shot: B, now
  Seconds(2.0);
  EXPECT_FALSE(group.NextShot());  // the step's next call finds the chain empty
  Seconds(1.5);
  AddFires(timeline);

  ExpectTimeline(timeline, {{0.0, "see A"},
                            {0.3, "auto A"},
                            {0.3, "fire A"},
                            {0.5, "fire B"},
                            {1.5, "see A"},
                            {1.5, "see B"},
                            {1.5, "see C"},
                            {1.8, "fire C"},
                            {2.5, "end"},
                            {3.3, "end"}});  // and so does the group's own routine
}

TEST_F(EnemyGroupTest, AGroupIsNotDeadWhileItsFirstShooterStandsAndDiesOnce) {
  SpawnSquad();
  int reports = 0;
  Lines order;
  EnemyGroup& group = MakeGroup({&a_, &b_, &c_});
  group.groupDead.AddListener([&] { order.push_back("groupDead"); });
  group.GroupDead.Subscribe([&] {
    order.push_back("GroupDead");
    ++reports;
  });
  Seconds(0.5);
  ASSERT_EQ(fires->size(), 1u);
  EXPECT_EQ(group.Count(), 2);  // the first shooter is out of the chain

  b_.head->Trigger(MemberShot());
  c_.torso->Trigger(MemberShot());
  // The first shooter still stands, armed, behind the player: the encounter is not over.
  EXPECT_EQ(reports, 0);
  EXPECT_FALSE(group.IsOutOfPlay(a_.enemy));
  a_.torso->Trigger(MemberShot());
  EXPECT_EQ(order, (Lines{"groupDead", "GroupDead"}));
  // Nothing reports it again.
  b_.enemy->Kill(WeaponHit());
  a_.enemy->Kill(WeaponHit());
  EXPECT_EQ(reports, 1);
}

// A member destroyed during play, rather than killed, is counted out like a death; the group is
// dead once the others are.
struct DestroyedMemberCase {
  const char* name;
  bool destroyedLast;  // destroyed after the others died (else before)
};

class DestroyedMember : public EnemyGroupTest,
                        public ::testing::WithParamInterface<DestroyedMemberCase> {};

TEST_P(DestroyedMember, IsCountedOutSoTheGroupStillReportsOnce) {
  Wall();
  SpawnSquad();
  int reports = 0;
  EnemyGroup& group = MakeGroup({&a_, &b_, &c_});
  group.GroupDead.Subscribe([&] { ++reports; });
  Frames(1);
  if (!GetParam().destroyedLast) {
    engine::Destroy(b_.root);
    Frames(1);
    EXPECT_EQ(reports, 0);
  }
  a_.head->Trigger(MemberShot());
  c_.head->Trigger(MemberShot());
  if (GetParam().destroyedLast) {
    EXPECT_EQ(reports, 0);
    engine::Destroy(b_.root);
    Frames(1);
  }
  EXPECT_EQ(reports, 1);
  EXPECT_FALSE(group.NextShot());
}

INSTANTIATE_TEST_SUITE_P(EitherOrder, DestroyedMember,
                         ::testing::Values(DestroyedMemberCase{"BeforeTheOthersDie", false},
                                           DestroyedMemberCase{"AfterTheOthersDied", true}),
                         [](const ::testing::TestParamInfo<DestroyedMemberCase>& param) {
                           return param.param.name;
                         });

TEST_F(EnemyGroupTest, AGroupUnloadedWithItsSceneReportsNothing) {
  Wall();
  SpawnSquad();
  int reports = 0;
  MakeGroup({&a_, &b_, &c_}).GroupDead.Subscribe([&] { ++reports; });
  Frames(1);
  a_.head->Trigger(MemberShot());
  b_.head->Trigger(MemberShot());
  Eng().LoadSceneFrom("Next", [](engine::Scene&) {});  // the old scene unloads first
  EXPECT_EQ(reports, 0);
}

TEST_F(EnemyGroupTest, AGroupWhoseMembersAllDieReportsOnceAtTheLastDeath) {
  Wall();  // nobody sees, nobody is discarded
  SpawnSquad();
  int reports = 0;
  EnemyGroup& group = MakeGroup({&a_, &b_, &c_});
  group.GroupDead.Subscribe([&] { ++reports; });
  Frames(1);
  a_.head->Trigger(MemberShot());
  b_.head->Trigger(MemberShot());
  EXPECT_EQ(reports, 0);
  EXPECT_EQ(group.Count(), 1);
  c_.enemy->Kill(WeaponHit());
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(group.Count(), 0);
}

class KillSwitchTest : public EnemyGroupTest {
 protected:
  Enemy::GenericProp& Prop(const std::string& name) {
    engine::SceneObject& o = CreateInactive(name);
    auto& prop = o.AddComponent<Enemy::GenericProp>();
    prop.normal = &o.GetTransform().AdoptChild(engine::SceneObject::CreateDetached("Whole"));
    prop.broken = &o.GetTransform().AdoptChild(engine::SceneObject::CreateDetached("Broken"));
    o.SetActive(true);
    return prop;
  }
};

TEST_F(KillSwitchTest, AHitOnAKillSwitchKillsEveryMemberOnce) {
  Wall();
  SpawnSquad();
  Enemy::GenericProp& barrel = Prop("Barrel");
  Enemy::GenericProp& crate = Prop("Crate");
  EnemyGroup& group = MakeGroup({&a_, &b_, &c_}, [&](EnemyGroup& g) {
    g.killswitches = {&barrel, &crate};
  });
  Timeline timeline;
  Record(group, timeline);
  int reports = 0;
  group.GroupDead.Subscribe([&] { ++reports; });
  Frames(1);
  c_.head->Trigger(MemberShot());  // C is dead before the switch

  barrel.Trigger(MemberShot());
  // Every living member in group order; the dead C dies once.
  Lines deaths;
  for (const auto& [time, line] : timeline.lines) deaths.push_back(line);
  EXPECT_EQ(deaths, (Lines{"dead C", "dead A", "dead B"}));
  EXPECT_EQ(reports, 1);
  EXPECT_FALSE(barrel.IsEnabled());

  // The switch works once: a shot already in flight breaks the barrel again, and the other
  // switch breaks, but nobody dies again.
  barrel.Trigger(MemberShot());
  crate.Trigger(MemberShot());
  EXPECT_EQ(timeline.lines.size(), 3u);
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(crate.broken->IsActiveSelf());
}

TEST_F(KillSwitchTest, BreakingAKillSwitchWithoutAShotKillsNobody) {
  Wall();
  SpawnSquad();
  Enemy::GenericProp& barrel = Prop("Barrel");
  EnemyGroup& group =
      MakeGroup({&a_, &b_, &c_}, [&](EnemyGroup& g) { g.killswitches = {&barrel}; });
  Frames(1);
  barrel.Break();
  EXPECT_TRUE(barrel.broken->IsActiveSelf());
  EXPECT_FALSE(a_.enemy->IsDead());
  EXPECT_FALSE(b_.enemy->IsDead());
  EXPECT_FALSE(c_.enemy->IsDead());
  // The switch is still armed.
  barrel.Trigger(MemberShot());
  EXPECT_TRUE(a_.enemy->IsDead());
  EXPECT_EQ(group.Count(), 0);
}

TEST_F(EnemyGroupTest, AnAlertReachesOnlyIdleMembersUnlessForcedAndEmptiesTheIdleSet) {
  Wall();
  SpawnSquad();
  EnemyGroup& group = MakeGroup({&a_, &b_, &c_});
  Timeline timeline;
  Record(group, timeline);
  Frames(1);
  c_.head->Trigger(MemberShot());
  ASSERT_EQ(group.Idle().size(), 3u);
  group.SetTargetPlayer(player_.player, false);
  EXPECT_TRUE(group.Idle().empty());
  group.SetTargetPlayer(player_.player, false);  // nobody is idle any more
  group.SetTargetPlayer(player_.player, true);   // everyone still alive; the dead C refuses
  Lines lines;
  for (const auto& [time, line] : timeline.lines) lines.push_back(line);
  EXPECT_EQ(lines, (Lines{"dead C", "see A", "see B", "see A", "see B"}));
  EXPECT_FALSE(c_.indicator->IsActiveSelf());
  EXPECT_EQ(b_.enemy->Player(), player_.player);
  Seconds(1.0);
  EXPECT_TRUE(fires->empty());  // alerts bring no shots
}

TEST_F(EnemyGroupTest, AnEmptyGroupIsReportedOnceAndNeverActs) {
  Wall();
  engine::SceneObject& holder = Create("Level");
  holder.SetActive(false);
  engine::SceneObject& squad =
      holder.GetTransform().AdoptChild(engine::SceneObject::CreateDetached("Squad"));
  auto& group = squad.AddComponent<EnemyGroup>();
  Grunt gone = MakeGrunt("Gone");
  group.group = {gone.enemy};
  engine::Destroy(gone.root);
  Frames(1);
  holder.SetActive(true);
  int reports = 0;
  group.GroupDead.Subscribe([&] { ++reports; });
  EXPECT_EQ(group.Count(), 0);
  EXPECT_FALSE(group.NextShot());
  EXPECT_FALSE(group.NextShot());
  Seconds(1.0);
  EXPECT_EQ(reports, 0);
  EXPECT_EQ(Errors(), (Lines{"Group 'Level/Squad': group entry 0 names no member",
                             "Group 'Level/Squad' has no members: it never acts and never "
                             "reports a death"}));
}

}  // namespace
}  // namespace enemies_test
