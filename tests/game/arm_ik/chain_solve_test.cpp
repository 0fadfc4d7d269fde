// The chain: building it, reaching an aim point, stretching toward one out of reach, bending
// toward the pole, turning the end bone, and the authored rig.

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/asset_library.h"
#include "engine/assets/instantiate.h"
#include "engine/core/math.h"
#include "tests/game/arm_ik/arm_rig.h"

namespace arm_ik_test {
namespace {

using engine::Vec3;

constexpr const char* kChainTooLong = "The chain value is longer than the ancestor chain!";

TEST_F(ArmIkTest, TheFirstFrameBuildsTheChainRootFirst) {
  ArmRig arm = MakeArm();
  Frames(1);

  const FastIKFabric& ik = *arm.solver;
  ASSERT_EQ(ik.Bones().size(), 3u);
  EXPECT_EQ(ik.Bones()[0].Get(), arm.upper);
  EXPECT_EQ(ik.Bones()[1].Get(), arm.fore);
  EXPECT_EQ(ik.Bones()[2].Get(), arm.hand);
  EXPECT_EQ(ik.Root(), arm.body);
  EXPECT_THAT(ik.BonesLength(), ::testing::ElementsAre(1.0f, 1.0f));
  EXPECT_FLOAT_EQ(ik.CompleteLength(), 2.0f);
  // Without an aim point the solver builds its chain but leaves the arm alone.
  EXPECT_THAT(arm.hand->GetPosition(), Near3(Vec3(2, 0, 0), 1e-6f));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(ArmIkTest, AnAimPointOutOfReachStraightensTheChainTowardIt) {
  ArmRig arm = MakeArm();
  arm.solver->tweener = &Point("Aim", Vec3(0, 10, 0));
  Frames(1);

  EXPECT_THAT(arm.upper->GetPosition(), Near3(Vec3(0, 0, 0), 1e-5f));
  EXPECT_THAT(arm.fore->GetPosition(), Near3(Vec3(0, 1, 0), 1e-5f));
  EXPECT_THAT(arm.hand->GetPosition(), Near3(Vec3(0, 2, 0), 1e-5f));
  // Each bone turned its start direction (+X) onto the new one (+Y).
  EXPECT_THAT(arm.upper->Right(), Near3(Vec3(0, 1, 0), 1e-5f));
  EXPECT_THAT(arm.fore->Right(), Near3(Vec3(0, 1, 0), 1e-5f));
}

struct ReachCase {
  const char* name;
  Vec3 aim;
};

class InReachTest : public ArmIkTest, public ::testing::WithParamInterface<ReachCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, InReachTest,
                         ::testing::Values(ReachCase{"AheadAndAside", Vec3(1.2f, 0, 1.0f)},
                                           ReachCase{"Overhead", Vec3(0, 1.2f, 0)},
                                           ReachCase{"BehindTheShoulder", Vec3(-0.5f, 0.5f, 0.5f)},
                                           ReachCase{"Below", Vec3(0.3f, -1.5f, 0.2f)}),
                         CaseName<ReachCase>);

TEST_P(InReachTest, TheEndBoneArrivesWithinDeltaAndTheBonesKeepTheirLengths) {
  ArmRig arm = MakeArm(Vec3(4, -1, 2));
  arm.body->SetEulerAngles(Vec3(10, 30, 0));  // root space is not world space
  const Vec3 aim = arm.body->TransformPoint(GetParam().aim);
  arm.solver->tweener = &Point("Aim", aim);
  const Vec3 shoulder = arm.upper->GetPosition();
  Frames(1);

  EXPECT_LT(glm::distance(arm.hand->GetPosition(), aim), arm.solver->Delta);
  EXPECT_THAT(arm.upper->GetPosition(), Near3(shoulder, 1e-5f));
  EXPECT_NEAR(glm::distance(arm.upper->GetPosition(), arm.fore->GetPosition()), 1.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(arm.fore->GetPosition(), arm.hand->GetPosition()), 1.0f, 1e-4f);
  // The bones point along the chain: each one's local +X (its start direction) toward the next.
  EXPECT_THAT(arm.upper->Right(),
              Near3(glm::normalize(arm.fore->GetPosition() - arm.upper->GetPosition()), 1e-4f));
  EXPECT_THAT(arm.fore->Right(),
              Near3(glm::normalize(arm.hand->GetPosition() - arm.fore->GetPosition()), 1e-4f));

  // With full snap-back every frame starts from the rest pose, so the solution does not drift.
  const Vec3 elbow = arm.fore->GetPosition();
  Frames(5);
  EXPECT_THAT(arm.fore->GetPosition(), Near3(elbow, 1e-4f));
}

// Near full stretch and folded back on the shoulder FABRIK converges slowly: ten passes are not
// enough, more passes get there.
TEST_F(ArmIkTest, HardReachesArriveWithMorePasses) {
  for (const Vec3 aim : {Vec3(1.9f, 0.3f, 0), Vec3(0.2f, -0.1f, 0)}) {
    float missAfter[2] = {0, 0};
    const int passes[2] = {10, 200};
    for (int k = 0; k < 2; ++k) {
      ArmRig arm = MakeArm(Vec3(0, 0, 10.0f * static_cast<float>(k)));
      arm.solver->Iterations = passes[k];
      engine::Transform& point = Point("Aim", arm.body->TransformPoint(aim));
      arm.solver->tweener = &point;
      Frames(1);
      missAfter[k] = glm::distance(arm.hand->GetPosition(), point.GetPosition());
    }
    EXPECT_GT(missAfter[0], 0.001f) << aim.x << ", " << aim.y;
    EXPECT_LT(missAfter[1], 0.001f) << aim.x << ", " << aim.y;
  }
}

struct PoleCase {
  const char* name;
  Vec3 pole;
};

class PoleTest : public ArmIkTest, public ::testing::WithParamInterface<PoleCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, PoleTest,
                         ::testing::Values(PoleCase{"Above", Vec3(0, 5, 0)},
                                           PoleCase{"Below", Vec3(0, -5, 0)},
                                           PoleCase{"BehindLeft", Vec3(-3, 1, -4)}),
                         CaseName<PoleCase>);

TEST_P(PoleTest, TheElbowBendsTowardThePoleWithoutMovingTheHand) {
  ArmRig arm = MakeArm();
  const Vec3 aim(1.2f, 0, 1.0f);
  arm.solver->tweener = &Point("Aim", aim);
  arm.solver->Pole = &Point("Pole", GetParam().pole);
  Frames(1);

  const Vec3 shoulder = arm.upper->GetPosition();
  const Vec3 hand = arm.hand->GetPosition();
  EXPECT_LT(glm::distance(hand, aim), 1e-3f);
  // Seen along the shoulder-to-hand line, the elbow points at the pole.
  const Vec3 axis = glm::normalize(hand - shoulder);
  auto across = [&](const Vec3& p) {
    const Vec3 d = p - shoulder;
    return d - axis * glm::dot(d, axis);
  };
  EXPECT_LT(engine::math::Angle(across(arm.fore->GetPosition()), across(GetParam().pole)), 0.5f);
  EXPECT_NEAR(glm::distance(shoulder, arm.fore->GetPosition()), 1.0f, 1e-4f);
}

TEST_F(ArmIkTest, TheEndBoneTurnsWithTheAimPointRelativeToTheTargetsStartRotation) {
  // The target's rotation at Init is the reference: an aim point turned 30 degrees from it
  // turns the hand by 30 degrees from its start rotation.
  ArmRig arm = MakeArm();
  engine::Transform& aim = Point("Aim", Vec3(1.2f, 0.5f, 0));
  aim.SetEulerAngles(Vec3(0, 30, 0));
  arm.solver->tweener = &aim;
  arm.solver->target = &Point("T", Vec3(0, 0, 9));
  Frames(1);
  EXPECT_LT(engine::math::Angle(arm.hand->GetRotation(), engine::math::FromEuler(Vec3(0, 30, 0))),
            0.01f);

  // The aim point turns further: the hand follows.
  aim.SetEulerAngles(Vec3(0, 30, 45));
  Frames(1);
  EXPECT_LT(engine::math::Angle(arm.hand->GetRotation(), engine::math::FromEuler(Vec3(0, 30, 45))),
            0.01f);
}

TEST_F(ArmIkTest, WithoutATargetAtInitTheAimPointsRotationIsTheReference) {
  ArmRig arm = MakeArm();
  engine::Transform& aim = Point("Aim", Vec3(1.2f, 0.5f, 0));
  aim.SetEulerAngles(Vec3(0, 30, 0));
  arm.solver->tweener = &aim;
  Frames(1);
  EXPECT_LT(engine::math::Angle(arm.hand->GetRotation(), engine::Quat(1, 0, 0, 0)), 0.01f);
}

TEST_F(ArmIkTest, ADisabledSolverLeavesTheArmAlone) {
  ArmRig arm = MakeArm();
  arm.solver->tweener = &Point("Aim", Vec3(0, 10, 0));
  arm.solver->SetEnabled(false);
  Frames(3);
  EXPECT_THAT(arm.hand->GetPosition(), Near3(Vec3(2, 0, 0), 1e-6f));

  arm.solver->SetEnabled(true);
  Frames(1);
  EXPECT_THAT(arm.hand->GetPosition(), Near3(Vec3(0, 2, 0), 1e-5f));
}

TEST_F(ArmIkTest, ChangingTheChainLengthRebuildsTheChain) {
  ArmRig arm = MakeArm();
  arm.solver->tweener = &Point("Aim", Vec3(1, 10, 0));
  Frames(1);
  ASSERT_EQ(arm.solver->Bones().size(), 3u);

  arm.solver->ChainLength = 1;
  Frames(1);
  ASSERT_EQ(arm.solver->Bones().size(), 2u);
  EXPECT_EQ(arm.solver->Bones()[0].Get(), arm.fore);
  EXPECT_EQ(arm.solver->Root(), arm.upper);
  // Only the forearm moves now: it points from the elbow (where the full chain left it) at the
  // aim point.
  const Vec3 elbow = arm.fore->GetPosition();
  const Vec3 expected = elbow + glm::normalize(Vec3(1, 10, 0) - elbow);
  EXPECT_THAT(arm.hand->GetPosition(), Near3(expected, 1e-4f));
}

struct LengthCase {
  int chainLength;
  bool fails;
  bool worldRoot;
};

class ChainLengthTest : public ArmIkTest, public ::testing::WithParamInterface<LengthCase> {};

// The hand has three ancestors (Fore, Upper, Body).
INSTANTIATE_TEST_SUITE_P(Cases, ChainLengthTest,
                         ::testing::Values(LengthCase{2, false, false}, LengthCase{3, false, true},
                                           LengthCase{4, true, false}, LengthCase{7, true, false}),
                         [](const ::testing::TestParamInfo<LengthCase>& param) {
                           return "Chain" + std::to_string(param.param.chainLength);
                         });

TEST_P(ChainLengthTest, AChainLongerThanTheAncestorsFailsOnceWithItsText) {
  const LengthCase& c = GetParam();
  ArmRig arm = MakeArm();
  arm.solver->ChainLength = c.chainLength;
  arm.solver->tweener = &Point("Aim", Vec3(0, 10, 0));
  Frames(4);

  if (c.fails) {
    // Logged by the first frame; the frames after it neither solve nor repeat the error.
    EXPECT_EQ(log_.Count(kChainTooLong), 1);
    EXPECT_THAT(Errors(), ::testing::ElementsAre(kChainTooLong));
    EXPECT_THAT(arm.hand->GetPosition(), Near3(Vec3(2, 0, 0), 1e-6f));
    EXPECT_THROW(arm.solver->Init(), engine::EngineError);
  } else {
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(arm.solver->Bones().size(), static_cast<size_t>(c.chainLength) + 1);
    EXPECT_EQ(arm.solver->Root() == nullptr, c.worldRoot);
    EXPECT_THAT(arm.hand->GetPosition(), Near3(Vec3(0, 2, 0), 1e-4f));
  }
}

constexpr const char* kRigScene = R"({
  "name": "Rig",
  "objects": [
    {"name": "Body", "id": "body", "children": [
      {"name": "Upper", "children": [
        {"name": "Fore", "transform": {"position": [1, 0, 0]}, "children": [
          {"name": "Hand", "transform": {"position": [1, 0, 0]}, "components": [
            {"type": "FastIKFabric", "id": "ik", "fields": {
              "ChainLength": 2, "referenceForward": {"ref": "body"}, "tweener": {"ref": "aim"},
              "Pole": {"ref": "pole"}, "Iterations": 20, "Delta": 0.0005,
              "SnapBackStrength": 0.5, "aimSpeed": 2}}]}]}]}]},
    {"name": "Aim", "id": "aim", "transform": {"position": [1, 1, 0]}},
    {"name": "Pole", "id": "pole", "transform": {"position": [0, 0, 5]}}
  ]
})";

TEST_F(ArmIkTest, AnAuthoredRigAndItsCopySolveTowardTheSharedAimPoint) {
  engine::AssetLibrary::Current().LoadSceneText(kRigScene, "rig.json", ActiveScene());
  engine::SceneObject& body = *ActiveScene().FindObject("Body");
  FastIKFabric& ik = *ActiveScene().FindComponents<FastIKFabric>().at(0);
  engine::Transform& aim = ActiveScene().FindObject("Aim")->GetTransform();
  EXPECT_EQ(ik.ChainLength, 2);
  EXPECT_EQ(ik.referenceForward.Get(), &body.GetTransform());
  EXPECT_EQ(ik.Iterations, 20);
  EXPECT_FLOAT_EQ(ik.Delta, 0.0005f);
  EXPECT_FLOAT_EQ(ik.SnapBackStrength, 0.5f);
  EXPECT_FLOAT_EQ(ik.aimSpeed, 2.0f);

  // The copy's references inside the rig point into the copy; the aim point and the pole,
  // outside it, are shared.
  engine::SceneObject& copy = engine::Instantiate(body);
  copy.GetTransform().SetPosition(Vec3(10, 0, 0));
  FastIKFabric& copyIk = *copy.GetComponentInChildren<FastIKFabric>();
  EXPECT_EQ(copyIk.referenceForward.Get(), &copy.GetTransform());
  EXPECT_EQ(copyIk.tweener.Get(), &aim);
  Frames(1);

  EXPECT_LT(glm::distance(ik.GetTransform().GetPosition(), aim.GetPosition()), 0.0005f);
  EXPECT_GT(ik.Bones()[1]->GetPosition().z, 0.0f);  // the pole is ahead: the elbow goes there
  // Nine units away the copy cannot reach: its arm points straight at the aim point.
  const Vec3 shoulder = copyIk.Bones()[0]->GetPosition();
  const Vec3 expected = shoulder + glm::normalize(aim.GetPosition() - shoulder) * 2.0f;
  EXPECT_THAT(copyIk.GetTransform().GetPosition(), Near3(expected, 1e-4f));
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace arm_ik_test
