// Where the solver's aim point goes: parked ahead on a target assignment, swung onto the target
// at the end of the frame of a shot.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/errors.h"
#include "engine/core/math.h"
#include "tests/game/arm_ik/arm_rig.h"
#include "tests/support/probe.h"

namespace arm_ik_test {
namespace {

using engine::Vec3;

TEST_F(ArmIkTest, FirstTargetCreatesOneTweenerAtTheRootAndLaterOnesMoveIt) {
  ArmRig arm = MakeArm();
  arm.body->SetEulerAngles(Vec3(0, 90, 0));  // forward is +X, the hand sits at (0, 0, -2)
  engine::Transform& first = Point("First", Vec3(5, 0, 0));
  engine::Transform& second = Point("Second", Vec3(-5, 0, 0));

  arm.solver->SetTarget(&first);
  ASSERT_EQ(CountNamed("Tweener"), 1);
  engine::Transform* tweener = arm.solver->tweener.Get();
  ASSERT_NE(tweener, nullptr);
  EXPECT_EQ(tweener->GetSceneObject().GetName(), "Tweener");
  EXPECT_EQ(tweener->GetParent(), nullptr);
  EXPECT_THAT(tweener->GetPosition(), Near3(Vec3(3.5f, 0, -2), 1e-4f));
  EXPECT_LT(engine::math::Angle(tweener->GetRotation(), arm.hand->GetRotation()), 0.01f);
  EXPECT_EQ(arm.solver->Target(), &first);

  // The reference turns; the next assignment re-parks the same object along its new forward.
  arm.body->SetEulerAngles(Vec3(0, 0, 0));  // forward +Z, the hand back at (2, 0, 0)
  arm.solver->SetTarget(&second);
  EXPECT_EQ(CountNamed("Tweener"), 1);
  EXPECT_EQ(arm.solver->tweener.Get(), tweener);
  EXPECT_THAT(tweener->GetPosition(), Near3(Vec3(2, 0, 3.5f), 1e-4f));
  EXPECT_EQ(arm.solver->Target(), &second);

  // Clearing the target parks the aim point too.
  tweener->SetPosition(Vec3(9, 9, 9));
  arm.solver->SetTarget(nullptr);
  EXPECT_EQ(arm.solver->Target(), nullptr);
  EXPECT_THAT(tweener->GetPosition(), Near3(Vec3(2, 0, 3.5f), 1e-4f));
}

TEST_F(ArmIkTest, AnAuthoredAimPointIsParkedInsteadOfCreatingOne) {
  ArmRig arm = MakeArm();
  engine::Transform& authored = Point("Aim", Vec3(7, 7, 7));
  arm.solver->tweener = &authored;
  engine::Transform& target = Point("T", Vec3(0, 0, 9));

  arm.solver->SetTarget(&target);

  EXPECT_EQ(CountNamed("Tweener"), 0);
  EXPECT_THAT(authored.GetPosition(), Near3(Vec3(2, 0, 3.5f), 1e-4f));
}

TEST_F(ArmIkTest, ATargetAssignmentWithoutReferenceForwardFailsAndChangesNothing) {
  ArmRig arm = MakeArm();
  arm.solver->referenceForward.Reset();
  engine::Transform& target = Point("T", Vec3(0, 0, 9));

  EXPECT_THROW(arm.solver->SetTarget(&target), engine::EngineError);
  EXPECT_EQ(CountNamed("Tweener"), 0);
  EXPECT_EQ(arm.solver->Target(), nullptr);
}

struct SwingCase {
  const char* name;
  Vec3 bodyEuler;
  Vec3 targetOffset;  // from the hand
  Vec3 expectedOffset;
};

class ShotSwingTest : public ArmIkTest, public ::testing::WithParamInterface<SwingCase> {};

// cos 35 = 0.819152, sin 35 = 0.573576. A positive turn about the right axis tips the forward
// direction downward.
INSTANTIATE_TEST_SUITE_P(Cases, ShotSwingTest,
                         ::testing::Values(SwingCase{"AheadOfAnUnturnedArm", Vec3(0),
                                                     Vec3(0, 0, 10), Vec3(0, -5.73576f, 8.19152f)},
                                           SwingCase{"AheadOfAnArmTurnedRight", Vec3(0, 90, 0),
                                                     Vec3(10, 0, 0), Vec3(8.19152f, -5.73576f, 0)},
                                           SwingCase{"Overhead", Vec3(0), Vec3(0, 4, 0),
                                                     Vec3(0, 3.27661f, 2.29430f)}),
                         CaseName<SwingCase>);

TEST_P(ShotSwingTest, TheAimPointSwingsOntoTheTargetAtTheEndOfTheFrame) {
  const SwingCase& c = GetParam();
  ArmRig arm = MakeArm(Vec3(3, 1, -2));
  arm.body->SetEulerAngles(c.bodyEuler);
  arm.solver->SetEnabled(false);  // keep the hand still, so the placement is easy to state
  const Vec3 hand = arm.hand->GetPosition();
  engine::Transform& target = Point("T", hand + c.targetOffset);
  arm.solver->SetTarget(&target);
  engine::Transform& tweener = *arm.solver->tweener;
  const Vec3 parked = tweener.GetPosition();

  // During the frame's update the aim point is still parked.
  Vec3 duringUpdate(0.0f);
  auto& probe = Create("Probe").AddComponent<testing_support::Probe>();
  probe.onUpdate = [&] { duringUpdate = tweener.GetPosition(); };

  // Two shots in one frame end at the same placement as one.
  arm.solver->Shot();
  arm.solver->Shot();
  EXPECT_THAT(tweener.GetPosition(), Near3(parked, 1e-5f));
  Frames(1);

  EXPECT_THAT(duringUpdate, Near3(parked, 1e-5f));
  const Vec3 placed = tweener.GetPosition() - hand;
  EXPECT_THAT(placed, Near3(c.expectedOffset, 1e-3f));
  EXPECT_NEAR(glm::length(placed), glm::length(c.targetOffset), 1e-3f);
  EXPECT_NEAR(engine::math::Angle(placed, c.targetOffset), 35.0f, 0.01f);

  // It stays there until the next assignment parks it again.
  Frames(3);
  EXPECT_THAT(tweener.GetPosition() - hand, Near3(c.expectedOffset, 1e-3f));
  arm.solver->SetTarget(&target);
  EXPECT_THAT(tweener.GetPosition(), Near3(parked, 1e-4f));
}

TEST_F(ArmIkTest, AShotWithoutTargetOrAimPointLeavesEverythingWhereItIs) {
  ArmRig arm = MakeArm();
  arm.solver->Shot();  // no aim point yet
  Frames(1);
  EXPECT_EQ(CountNamed("Tweener"), 0);

  engine::Transform& target = Point("T", Vec3(0, 0, 9));
  arm.solver->SetTarget(&target);
  arm.solver->SetTarget(nullptr);  // a miss keeps whatever target there is: here none
  arm.solver->SetEnabled(false);
  const Vec3 parked = arm.solver->tweener->GetPosition();
  arm.solver->Shot();
  Frames(1);
  EXPECT_THAT(arm.solver->tweener->GetPosition(), Near3(parked, 1e-6f));
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace arm_ik_test
