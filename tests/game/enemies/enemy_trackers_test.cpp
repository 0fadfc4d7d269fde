// The two light trackers of spline and boss enemies: the death tracker that reports once when
// all of its spline enemies are dead, and the camera aim group that drops each dead spline enemy
// or boss from its members and says so.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/enemies/camera_aim_group.h"
#include "game/enemies/group_death_tracker.h"
#include "tests/game/enemies/armed_enemy_rig.h"
#include "tests/support/test_enemy.h"

namespace enemies_test {
namespace {

using Enemy::CameraAimGroup;
using Enemy::GroupDeathTracker;
using Enemy::SplineEnemy;
using SplineRig = ArmedEnemy<SplineEnemy>;

class EnemyTrackersTest : public ArmedEnemyTest {
 protected:
  /// A woken tracker over `enemies` that counts its reports.
  GroupDeathTracker& Tracker(std::vector<engine::Ref<SplineEnemy>> enemies) {
    engine::SceneObject& object = CreateInactive("Wave");
    auto& tracker = object.AddComponent<GroupDeathTracker>();
    tracker.enemies = std::move(enemies);
    tracker.onGroupDead.AddListener([this] { ++reports; });
    object.SetActive(true);
    return tracker;
  }
  /// An aim group over `members` (weight 1, radius 0.5) that has had its first frame.
  CameraAimGroup& AimGroup(const std::vector<engine::Transform*>& members) {
    engine::SceneObject& object = CreateInactive("AimGroup");
    auto& group = object.AddComponent<CameraAimGroup>();
    for (engine::Transform* member : members) group.AddMember(member, 1.0f, 0.5f);
    group.TargetsChanged.Subscribe([this] { ++changes; });
    object.SetActive(true);
    Frames(1);
    return group;
  }
  static std::vector<engine::Transform*> Members(const CameraAimGroup& group) {
    std::vector<engine::Transform*> out;
    for (const engine::CameraTarget& member : group.targets) out.push_back(member.target.Get());
    return out;
  }
  int reports = 0;
  int changes = 0;
};

TEST_F(EnemyTrackersTest, ADeathTrackerOverThreeSplineEnemiesReportsOnceWhenTheLastIsDead) {
  SplineRig a = Spline("A", {-2, 0, 10});
  SplineRig b = Spline("B", {0, 0, 10});
  SplineRig c = Spline("C", {2, 0, 10});
  GroupDeathTracker& tracker = Tracker({a.enemy, b.enemy, c.enemy});
  EXPECT_EQ(tracker.Alive(), 3);

  a.torso->Trigger(ShotWith());
  b.enemy->Die();
  EXPECT_EQ(tracker.Alive(), 1);
  b.enemy->Kill(ShotWith());  // a second death report of B is not heard
  a.enemy->Die();
  EXPECT_EQ(tracker.Alive(), 1);
  EXPECT_EQ(reports, 0);

  c.head->Trigger(ShotWith());
  EXPECT_EQ(tracker.Alive(), 0);
  EXPECT_EQ(reports, 1);
  c.enemy->Kill(ShotWith());
  Frames(2);
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

TEST_F(EnemyTrackersTest, AnEmptyTrackerNeverReportsAndAnEntryNamingNoEnemyIsNotCounted) {
  SplineRig a = Spline("A", {-2, 0, 10});
  GroupDeathTracker& empty = Tracker({});
  EXPECT_EQ(empty.Alive(), 0);
  GroupDeathTracker& gappy = Tracker({nullptr, a.enemy});
  EXPECT_EQ(gappy.Alive(), 1);
  EXPECT_EQ(log_.Count("Group death tracker 'Wave': enemies entry 0 names no spline enemy; it "
                       "is not counted"),
            1);

  a.enemy->Die();
  EXPECT_EQ(reports, 1);  // the gappy tracker's, not the empty one's
  EXPECT_EQ(empty.Alive(), 0);
  EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(EnemyTrackersTest, EachDeathRemovesExactlyThatEnemyFromTheAimGroupAndRaisesOneChange) {
  ArmedEnemy<Enemy::BossEnemy> boss = Boss([](ArmedEnemy<Enemy::BossEnemy>& r) {
    r.enemy->healthPoints.resize(1);
    r.enemy->healthPoints[0].Value = 1;
  });
  SplineRig a = Spline("A", {-2, 0, 10});
  SplineRig b = Spline("B", {2, 0, 10});
  testing_support::EnemyRig grunt = testing_support::EnemyRig::Build(Eng());
  grunt.Wake();
  engine::Transform* point = &Create("Point").GetTransform();
  CameraAimGroup& group = AimGroup({&a.root->GetTransform(), point, &boss.root->GetTransform(),
                                    &grunt.root->GetTransform(), &b.root->GetTransform()});
  EXPECT_FALSE(group.customFrameSize);
  EXPECT_FLOAT_EQ(group.frameSize, 0.8f);

  a.torso->Trigger(ShotWith());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Members(group), (std::vector<engine::Transform*>{point, &boss.root->GetTransform(),
                                                             &grunt.root->GetTransform(),
                                                             &b.root->GetTransform()}));

  boss.enemy->ReceiveHits(true);
  boss.torso->Trigger(ShotWith());
  EXPECT_EQ(changes, 2);
  grunt.torso->Trigger(ShotWith());  // not a spline enemy or a boss: it stays
  a.enemy->Kill(ShotWith());         // A is no longer heard
  EXPECT_EQ(changes, 2);
  b.enemy->Die();
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(Members(group), (std::vector<engine::Transform*>{point, &grunt.root->GetTransform()}));
  EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

TEST_F(EnemyTrackersTest, AnAimGroupThatLosesAllItsEnemiesIsLeftEmpty) {
  SplineRig a = Spline("A", {-2, 0, 10});
  SplineRig b = Spline("B", {2, 0, 10});
  CameraAimGroup& group = AimGroup({&a.root->GetTransform(), &b.root->GetTransform()});
  Frames(1);
  EXPECT_FALSE(group.IsEmpty());

  b.head->Trigger(ShotWith());
  a.enemy->Die();
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(group.targets.empty());
  Frames(1);
  EXPECT_TRUE(group.IsEmpty());
  b.enemy->Kill(ShotWith());
  EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace enemies_test
