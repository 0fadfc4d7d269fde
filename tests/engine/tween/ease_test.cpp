// Easing curves: exact ends, known midpoints, in/out symmetry, and that content can name every
// easing.

#include <gtest/gtest.h>

#include "engine/reflect/type_registry.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_options.h"
#include "tests/support/engine_test.h"

namespace {

using engine::tween::Ease;
using engine::tween::Evaluate;

// Relies on InOutBounce being the last enumerator and on the values running from 0 without gaps.
// An ease added after it would be skipped by the loops below until this changes.
constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsExactlyAtOne) {
  for (int i = 0; i < kEaseCount; ++i) {
    const auto ease = static_cast<Ease>(i);
    EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f) << i;
    EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f) << i;
    // Times outside 0 to 1 are held at the ends, so a tween that overshoots its duration in its
    // last frame still lands on its end value.
    EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f) << i;
    EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f) << i;
  }
}

TEST(EaseTest, KnownValues) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // Worked out from the usual formulas. OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, InExpo at 0.5
  // is 2 to the power -5 = 0.03125, InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2, and InBounce at 0.5
  // is 1 minus OutBounce at 0.5.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},       {Ease::OutQuad, 0.25f, 0.4375f},
      {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},    {Ease::InSine, 0.5f, 0.29289322f},
      {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InCirc, 0.6f, 0.2f},         {Ease::InQuint, 0.5f, 0.03125f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease);
}

TEST(EaseTest, OutIsTheMirrorOfInAndInOutIsPointSymmetric) {
  // Families in enum order: In, Out, InOut, from InSine on.
  for (int in = static_cast<int>(Ease::InSine); in < kEaseCount; in += 3) {
    // The three casts depend on the enum order: an enumerator inserted inside a family would shift
    // each later group and compare unrelated curves.
    const auto easeIn = static_cast<Ease>(in);
    const auto easeOut = static_cast<Ease>(in + 1);
    const auto easeInOut = static_cast<Ease>(in + 2);
    for (float t : {0.1f, 0.25f, 0.4f, 0.7f, 0.9f}) {
      // For the quadratic family at t = 0.25, In at 0.75 is 0.5625, so Out must be 0.4375.
      EXPECT_NEAR(Evaluate(easeOut, t), 1.0f - Evaluate(easeIn, 1.0f - t), 1e-4f) << in << " " << t;
      // The curve is symmetric about its middle point (0.5, 0.5). InOutQuad gives 0.125 at 0.25
      // and so 0.875 at 0.75.
      EXPECT_NEAR(Evaluate(easeInOut, t) + Evaluate(easeInOut, 1.0f - t), 1.0f, 1e-4f)
          << in << " " << t;
    }
  }
}

TEST(EaseTest, BackAndElasticOvershoot) {
  // Only the time is clamped, not the result: between the ends these curves leave the range 0 to
  // 1, and a tweened value may briefly pass its target.
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
  EXPECT_GT(Evaluate(Ease::OutElastic, 0.1f), 1.0f);
}

// GoogleTest does not let TEST and TEST_F share a suite name, so the check that uses the engine
// fixture has a suite of its own.
class EaseRegistryTest : public testing_support::EngineTest {};

TEST_F(EaseRegistryTest, EveryEaseAndOptionHasAName) {
  const auto& registry = engine::TypeRegistry::Global();
  const engine::EnumInfo* ease = registry.FindEnum(typeid(Ease));
  ASSERT_NE(ease, nullptr);
  EXPECT_EQ(ease->fullName, "Engine.Ease");
  // Goes from value to name and back. If two eases shared a name, the way back would give the
  // wrong value for one of them.
  for (int i = 0; i < kEaseCount; ++i) {
    const std::string* name = ease->NameOf(i);
    ASSERT_NE(name, nullptr) << i;
    EXPECT_EQ(ease->ValueOf(*name), i);
  }
  EXPECT_EQ(ease->ValueOf("OutQuad"), static_cast<int>(Ease::OutQuad));
  EXPECT_EQ(ease->ValueOf("InBounce"), static_cast<int>(Ease::InBounce));
  const engine::EnumInfo* loop = registry.FindEnum(typeid(engine::tween::LoopType));
  ASSERT_NE(loop, nullptr);
  EXPECT_EQ(loop->ValueOf("Yoyo"), static_cast<int>(engine::tween::LoopType::Yoyo));
  const engine::EnumInfo* rotate = registry.FindEnum(typeid(engine::tween::RotateMode));
  ASSERT_NE(rotate, nullptr);
  EXPECT_EQ(rotate->ValueOf("FastBeyond360"),
            static_cast<int>(engine::tween::RotateMode::FastBeyond360));
}

}  // namespace
