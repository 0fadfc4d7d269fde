// Delayed calls: scaled against real time, playing until they fire, kill before firing, and
// zero delays.

#include <gtest/gtest.h>

#include "engine/runtime/time.h"
#include "engine/tween/tweens.h"
#include "tests/support/engine_test.h"

namespace {

namespace tw = engine::tween;

class DelayedCallTest : public testing_support::EngineTest {};

TEST_F(DelayedCallTest, ScaledWaitsFollowTheTimeScaleAndRealWaitsDoNot) {
  engine::Time::SetTimeScale(0.25f);
  // A negative time means the call has not fired yet, which is what the checks against 0 below
  // rely on.
  double scaledAt = -1, realAt = -1;
  tw::Tween scaled =
      tw::DelayedCall(0.5f, [&] { scaledAt = engine::Time::RealtimeSinceStartup(); });
  tw::Tween real = tw::DelayedCall(
      0.5f, [&] { realAt = engine::Time::RealtimeSinceStartup(); }, tw::TimeMode::Real);
  Seconds(0.45);
  EXPECT_LT(realAt, 0);
  EXPECT_TRUE(real.IsPlaying());
  Seconds(0.1);
  // The call fires in the first update at or after its due time, so it may come up to one frame of
  // 1/60 s late.
  EXPECT_NEAR(realAt, 0.5, 1.0 / 60 + 1e-6);
  EXPECT_FALSE(real.IsPlaying());
  EXPECT_FALSE(real.IsActive());
  EXPECT_TRUE(scaled.IsPlaying());
  // Brings the total to 1.95 s, which is 0.4875 s of scaled time and just short of the 0.5 s
  // delay. The scaled call is due at 0.5 / 0.25 = 2 s of real time.
  Seconds(1.4);
  EXPECT_LT(scaledAt, 0);
  Seconds(0.1);
  EXPECT_NEAR(scaledAt, 2.0, 1.0 / 60 + 1e-6);
}

TEST_F(DelayedCallTest, KilledBeforeItFiresItNeverFires) {
  int calls = 0;
  tw::Tween t = tw::DelayedCall(0.2f, [&] { ++calls; });
  Seconds(0.1);
  t.Kill();
  Seconds(1.0);
  EXPECT_EQ(calls, 0);
}

TEST_F(DelayedCallTest, KillWithCompleteFiresAtOnce) {
  int calls = 0;
  bool killed = false;
  tw::Tween t = tw::DelayedCall(5.0f, [&] { ++calls; }).OnKill([&] { killed = true; });
  // Completing runs the callback inside Kill itself, and the kill hook still runs as well.
  t.Kill(true);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(killed);
  // Goes past the original 5 s delay to show that the callback does not fire a second time.
  Seconds(6.0);
  EXPECT_EQ(calls, 1);
}

TEST_F(DelayedCallTest, ZeroDelayFiresAtTheNextUpdateNotInsideTheCall) {
  int calls = 0;
  // Even with no delay the callback waits for the next update, so code after this call can finish
  // its setup first.
  tw::DelayedCall(0.0f, [&] { ++calls; });
  EXPECT_EQ(calls, 0);
  Frames(1);
  EXPECT_EQ(calls, 1);
  Frames(3);
  EXPECT_EQ(calls, 1);
}

TEST_F(DelayedCallTest, FiresBeforeItsCompletionHook) {
  std::vector<int> order;
  tw::DelayedCall(0.1f, [&] { order.push_back(1); }).OnComplete([&] { order.push_back(2); });
  Seconds(0.2);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
