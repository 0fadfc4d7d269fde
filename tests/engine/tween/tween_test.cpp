// Value tweens: timing in scaled and real time, zero duration, loops, delays, kill versus
// complete, hooks, speed-based and relative ends, physics-step updates, and death with the
// target or the owner.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/time.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/tweens.h"
#include "tests/support/engine_test.h"

namespace {

namespace tw = engine::tween;
using tw::Ease;
using tw::LoopType;
using tw::Tween;

/// A float that tweens write, with a journal of the hooks that fired.
struct Box {
  float x = 0;
  std::vector<std::string> calls;

  // Getter and setter both hold the address of this box, so the box must stay in place and outlive
  // every update of the tween.
  Tween To(float end, float duration) {
    return tw::To([this] { return x; }, [this](const float& v) { x = v; }, end, duration);
  }
  /// Records the completion and kill hooks of `t` (and returns it).
  Tween& Watch(Tween& t) {
    // Both hooks write to one list, so a test can check their order as well as which of them
    // fired.
    return t.OnComplete([this] { calls.push_back("complete"); }).OnKill([this] {
      calls.push_back("kill");
    });
  }
};

class TweenTest : public testing_support::EngineTest {};

TEST_F(TweenTest, ScaledTweensFollowTheTimeScaleAndRealTweensDoNot) {
  Box scaled, real;
  // At half scale 0.5 s of frames count as 0.25 s for the scaled tween (2.5 of 10) and as 0.5 s
  // for the real one (5 of 10).
  engine::Time::SetTimeScale(0.5f);
  Tween a = scaled.To(10, 1).SetEase(Ease::Linear);
  Tween b = real.To(10, 1).SetEase(Ease::Linear).SetTimeMode(tw::TimeMode::Real);
  Seconds(0.5);
  EXPECT_NEAR(scaled.x, 2.5f, 1e-3f);
  EXPECT_NEAR(real.x, 5.0f, 1e-3f);
  Seconds(0.5);
  EXPECT_EQ(real.x, 10.0f);
  EXPECT_FALSE(b.IsActive());
  EXPECT_NEAR(scaled.x, 5.0f, 1e-3f);
  EXPECT_TRUE(a.IsPlaying());
  Seconds(1.0);
  EXPECT_EQ(scaled.x, 10.0f);
  // The finished tween has been removed, yet its handle still tells that it completed.
  EXPECT_TRUE(a.IsComplete());
  EXPECT_FALSE(a.IsActive());
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensOnly) {
  Box scaled, real;
  Tween a = scaled.To(1, 1);
  Tween b = real.To(1, 1).SetTimeMode(tw::TimeMode::Real);
  engine::Time::SetTimeScale(0.0f);
  Seconds(2.0);
  EXPECT_EQ(scaled.x, 0.0f);
  // Frozen is not paused: the tween still counts as playing and would go on with the time scale.
  EXPECT_TRUE(a.IsPlaying());
  EXPECT_EQ(real.x, 1.0f);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  Box box;
  box.To(1, 1);
  Seconds(0.5);
  // OutQuad at half time is 1 - (1 - 0.5)^2 = 0.75, where a linear tween would give 0.5.
  EXPECT_NEAR(box.x, 0.75f, 1e-3f);
}

TEST_F(TweenTest, ZeroDurationCompletesAtTheNextUpdateNotInsideTheCall) {
  Box box;
  box.x = 3;
  Tween t = box.To(7, 0);
  // Hooks can still be added after creation, because even a tween of zero duration does not finish
  // inside the call that makes it.
  box.Watch(t);
  EXPECT_EQ(box.x, 3.0f);
  EXPECT_TRUE(box.calls.empty());
  EXPECT_TRUE(t.IsPlaying());
  Frames(1);
  EXPECT_EQ(box.x, 7.0f);
  EXPECT_EQ(box.calls, (std::vector<std::string>{"complete", "kill"}));
  EXPECT_FALSE(t.IsActive());
}

/// Makes a tween from its Update, the way game code does during a frame.
class Maker : public engine::Behaviour {
 public:
  // Called by the next Update and then cleared, so the tween is made once, in a known frame.
  std::function<void()> make;
  std::vector<std::string>* journal = nullptr;
  void Update() override {
    if (make) {
      make();
      make = nullptr;
    }
  }
  // Marks the end of the frame in the journal, which shows whether the tween update ran before or
  // after LateUpdate.
  void LateUpdate() override {
    if (journal) journal->push_back("late");
  }
};

TEST_F(TweenTest, ZeroDurationTweenMadeInAnUpdateCompletesInThatFramesTweenUpdate) {
  Box box;
  auto& maker = Create("maker").AddComponent<Maker>();
  maker.journal = &box.calls;
  maker.make = [&] {
    box.To(5, 0).OnComplete([&] { box.calls.push_back("complete"); });
    box.calls.push_back(box.x == 0 ? "made, unchanged" : "made, changed");
  };
  Frames(1);
  // The order shows the tween update falling between Update and LateUpdate. A tween made in Update
  // is therefore seen in the same frame, and one without duration ends there.
  EXPECT_EQ(box.calls, (std::vector<std::string>{"made, unchanged", "complete", "late"}));
}

TEST_F(TweenTest, TweenMadeDuringAFrameEndsItsDurationAfterItWasMade) {
  Box box;
  auto& maker = Create("maker").AddComponent<Maker>();
  Tween t;
  // The frame that makes the tween counts as no elapsed time. After it, 15 frames are 0.25 s, 29
  // are just short of the 0.5 s duration, and the 30th completes it.
  maker.make = [&] { t = box.To(10, 0.5f).SetEase(Ease::Linear); };
  Frames(1);  // made this frame: not moved yet
  EXPECT_EQ(box.x, 0.0f);
  Frames(15);
  EXPECT_NEAR(box.x, 5.0f, 1e-3f);
  Frames(14);
  EXPECT_TRUE(t.IsPlaying());
  Frames(1);
  EXPECT_EQ(box.x, 10.0f);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, Loops) {
  // One row: the loop settings, the time in seconds at which to look, and the value expected there
  // for a linear run from 0 to 10.
  struct Case {
    int loops;
    LoopType type;
    double at;
    float expected;
  };
  // An even number of Yoyo loops ends at the start value, an odd number at the end value. At 3.25
  // s an endless Yoyo is a quarter into its fourth loop, going back, so it reads 7.5. Zero loops
  // run like one: the value at 1.5 s is 10.
  const Case cases[] = {
      {2, LoopType::Yoyo, 0.5, 5.0f},     {2, LoopType::Yoyo, 1.5, 5.0f},
      {2, LoopType::Yoyo, 1.75, 2.5f},    {2, LoopType::Yoyo, 2.5, 0.0f},
      {3, LoopType::Yoyo, 3.5, 10.0f},    {2, LoopType::Restart, 1.25, 2.5f},
      {2, LoopType::Restart, 2.5, 10.0f}, {-1, LoopType::Yoyo, 3.25, 7.5f},
      {-1, LoopType::Restart, 5.5, 5.0f}, {0, LoopType::Yoyo, 1.5, 10.0f},
  };
  for (const Case& c : cases) {
    Box box;
    Tween t = box.To(10, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    Seconds(c.at);
    EXPECT_NEAR(box.x, c.expected, 1e-3f)
        << c.loops << " loops, type " << static_cast<int>(c.type) << ", at " << c.at;
    // An endless tween would go on writing into this box after the iteration has ended.
    t.Kill();
  }
}

TEST_F(TweenTest, EndlessLoopsNeverCompleteAndCountEveryLoop) {
  Box box;
  int steps = 0;
  Tween t = box.To(1, 0.25f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
  box.Watch(t);
  // 2.1 / 0.25 is 8.4 loops, so the count does not hang on a loop that ends exactly at the last
  // frame.
  Seconds(2.1);
  EXPECT_EQ(steps, 8);
  EXPECT_EQ(t.CompletedLoops(), 8);
  EXPECT_TRUE(t.IsPlaying());
  // Finishing a loop fires the step hook only. The completion hook needs a last loop, which an
  // endless tween lacks.
  EXPECT_TRUE(box.calls.empty());
}

TEST_F(TweenTest, HooksFireInOrder) {
  Box box;
  std::vector<std::string> calls;
  int updates = 0;
  // The start hook runs after the start value is read but before the first write, so it sees 0.5.
  // The step hook runs after the write and sees 1. The last frame fires step, complete and kill in
  // that order.
  tw::To([&] { return box.x; }, [&](const float& v) { box.x = v; }, 1.0f, 0.1f)
      .SetLoops(2)
      .OnStart([&] { calls.push_back("start@" + std::to_string(box.x)); })
      .OnUpdate([&] { ++updates; })
      .OnStepComplete([&] { calls.push_back("step@" + std::to_string(box.x)); })
      .OnComplete([&] { calls.push_back("complete"); })
      .OnKill([&] { calls.push_back("kill"); });
  box.x = 0.5f;  // read at startup, not at creation
  Seconds(0.5);
  EXPECT_EQ(calls, (std::vector<std::string>{"start@0.500000", "step@1.000000", "step@1.000000",
                                             "complete", "kill"}));
  // Thirty frames run in all, so the count also shows that updates stop with the kill.
  EXPECT_EQ(updates, 12);  // one per frame: 6 frames per loop at 60 frames a second
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutCompleting) {
  Box box;
  Tween t = box.To(10, 1).SetEase(Ease::Linear);
  box.Watch(t);
  Seconds(0.5);
  t.Kill();
  // Taken after the kill, which must leave the value where the last frame put it, and compared
  // again a second later.
  const float at = box.x;
  Seconds(1.0);
  EXPECT_EQ(box.x, at);
  EXPECT_NEAR(at, 5.0f, 1e-3f);
  EXPECT_EQ(box.calls, (std::vector<std::string>{"kill"}));
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(t.IsPlaying());
  // Tells a tween that was stopped from one that ran out; IsActive is false for both.
  EXPECT_FALSE(t.IsComplete());
  // Had it still acted, the value would have jumped to 10 and the journal would have gained an
  // entry.
  t.Kill(true);  // a dead tween ignores everything
  EXPECT_EQ(box.x, at);
  EXPECT_EQ(box.calls.size(), 1u);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCompletesOnce) {
  Box box;
  // Three Yoyo loops finish forward, at 10. With two, the same call would have to land on 0.
  Tween t = box.To(10, 1).SetLoops(3, LoopType::Yoyo);
  box.Watch(t);
  Seconds(0.2);
  t.Kill(true);
  EXPECT_EQ(box.x, 10.0f);  // the end of the third (forward) loop
  EXPECT_EQ(box.calls, (std::vector<std::string>{"complete", "kill"}));
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, CompletingAnEndlessTweenFinishesItsCurrentLoop) {
  Box box;
  Tween t = box.To(10, 1).SetLoops(-1, LoopType::Yoyo);
  box.Watch(t);
  Seconds(1.5);  // in the second loop, going back
  // An endless tween has no final end, so completing takes the end of the loop it is in. The
  // second Yoyo loop runs back to 0, and the tween is then killed as after a normal finish.
  t.Complete();
  EXPECT_EQ(box.x, 0.0f);
  EXPECT_EQ(box.calls, (std::vector<std::string>{"complete", "kill"}));
}

TEST_F(TweenTest, KillBeforeTheFirstUpdateNeverTouchesTheValue) {
  Box box;
  box.x = 4;
  Tween t = box.To(10, 1);
  // No update has run, so the start value has not been read and there is nothing to write.
  t.Kill();
  Frames(5);
  EXPECT_EQ(box.x, 4.0f);
}

TEST_F(TweenTest, AutoKillOffKeepsACompletedTweenForRestart) {
  Box box;
  // Without auto-kill, completion leaves the tween active but not playing, and the kill hook stays
  // silent.
  Tween t = box.To(10, 0.5f).SetAutoKill(false).SetEase(Ease::Linear);
  box.Watch(t);
  Seconds(1.0);
  EXPECT_EQ(box.x, 10.0f);
  EXPECT_TRUE(t.IsActive());
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_TRUE(t.IsComplete());
  EXPECT_EQ(box.calls, (std::vector<std::string>{"complete"}));
  box.x = 99;  // a restart goes back to the start value read the first time
  // Writes the start value at once, before the next frame, and replaces the 99.
  t.Restart();
  EXPECT_EQ(box.x, 0.0f);
  EXPECT_TRUE(t.IsPlaying());
  Seconds(0.25);
  EXPECT_NEAR(box.x, 5.0f, 1e-3f);
  Seconds(0.5);
  // Hooks survive a restart, so completion is reported once for each run.
  EXPECT_EQ(box.calls, (std::vector<std::string>{"complete", "complete"}));
}

TEST_F(TweenTest, DelayWaitsThenReadsTheStartValue) {
  Box box;
  Tween t = box.To(10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  Seconds(0.25);
  // Waiting out a delay counts as playing.
  EXPECT_TRUE(t.IsPlaying());
  // Changed during the delay to show that the start is read when the delay ends: from 6 to 10,
  // halfway is 8. A start read at creation would give 5.
  box.x = 6;
  Seconds(0.25);
  EXPECT_NEAR(box.x, 6.0f, 1e-5f);
  Seconds(0.5);
  EXPECT_NEAR(box.x, 8.0f, 1e-3f);
  Seconds(0.5);
  EXPECT_EQ(box.x, 10.0f);
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
  Box box;
  Tween t = box.To(10, 1).SetEase(Ease::Linear);
  Seconds(0.25);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_TRUE(t.IsActive());
  // The paused second must not count: 0.25 s before it and 0.75 s after it make up the full
  // duration.
  Seconds(1.0);
  EXPECT_NEAR(box.x, 2.5f, 1e-3f);
  t.Play();
  Seconds(0.75);
  EXPECT_EQ(box.x, 10.0f);
}

TEST_F(TweenTest, SpeedBasedDurationFollowsTheDistance) {
  Box box;
  box.x = 2;
  // The 5 is units per second, not seconds: from 2 to 12 is 10 units, so the duration becomes 2 s
  // and the first second ends at 7.
  Tween t = box.To(12, 5).SetSpeedBased().SetEase(Ease::Linear);
  Seconds(1.0);
  EXPECT_FLOAT_EQ(t.Duration(), 2.0f);
  EXPECT_NEAR(box.x, 7.0f, 1e-3f);
  Seconds(1.0);
  EXPECT_EQ(box.x, 12.0f);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
  Box box;
  box.x = 3;
  // The end is the start plus the offset, 3 + 2 = 5, and not the 2 itself.
  box.To(2, 0.5f).SetRelative();
  Seconds(1.0);
  EXPECT_EQ(box.x, 5.0f);
}

TEST_F(TweenTest, VectorColourAndRotationValues) {
  engine::Vec3 v(0.0f);
  engine::Color c = engine::Color::White();
  engine::Quat q(1, 0, 0, 0);
  tw::To([&] { return v; }, [&](const engine::Vec3& x) { v = x; }, engine::Vec3(2, 4, 6), 1)
      .SetEase(Ease::Linear);
  // All four channels are interpolated, so red falls to one half together with alpha.
  tw::To([&] { return c; }, [&](const engine::Color& x) { c = x; }, engine::Color::Clear(), 1)
      .SetEase(Ease::Linear);
  tw::To([&] { return q; }, [&](const engine::Quat& x) { q = x; },
         engine::math::FromEuler({0, 90, 0}), 1)
      .SetEase(Ease::Linear);
  Seconds(0.5);
  EXPECT_NEAR(v.y, 2.0f, 1e-3f);
  EXPECT_NEAR(c.a, 0.5f, 1e-3f);
  EXPECT_NEAR(c.r, 0.5f, 1e-3f);
  EXPECT_NEAR(engine::math::ToEuler(q).y, 45.0f, 0.05f);
  Seconds(0.5);
  EXPECT_EQ(v, engine::Vec3(2, 4, 6));
  EXPECT_EQ(c, engine::Color::Clear());
  // The vector and colour ends are exact. The rotation needs a tolerance because it is converted
  // to angles for the check.
  EXPECT_NEAR(engine::math::ToEuler(q).y, 90.0f, 0.01f);
}

TEST_F(TweenTest, LinkedTweenDiesSilentlyWithItsOwner) {
  Box box;
  auto& owner = Create("owner");
  // The link ties the tween's life to an object that it does not write to. The value itself lives
  // in the box.
  Tween t = box.To(10, 1).SetLink(owner);
  box.Watch(t);
  Seconds(0.5);
  const float at = box.x;
  // Only requests destruction. The tween still moves in this frame, which is why the value is
  // taken again after it.
  engine::Destroy(&owner);
  EXPECT_TRUE(t.IsActive());  // destruction happens at the end of the frame
  Frames(1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(t.IsPlaying());
  const float afterDeath = box.x;
  Seconds(1.0);
  EXPECT_EQ(box.x, afterDeath);
  EXPECT_GT(afterDeath, at);  // it still ran in the frame of the destroy request
  EXPECT_TRUE(box.calls.empty());
  // The dead tween is gone from the list, not just marked as inactive.
  EXPECT_EQ(tw::ActiveTweenCount(), 0);
}

TEST_F(TweenTest, KillTweensOfAnOwner) {
  Box a, b;
  auto& owner = Create("owner");
  Tween ta = a.To(1, 1).SetLink(owner);
  Tween tb = b.To(1, 1);
  // Finds tweens by their link, so the second one, which has none, is left for KillAll. That
  // completes it and sets b.x to 1 without a frame.
  EXPECT_EQ(tw::KillTweensOf(owner), 1);
  EXPECT_FALSE(ta.IsActive());
  EXPECT_TRUE(tb.IsActive());
  EXPECT_EQ(tw::KillAll(true), 1);
  EXPECT_EQ(b.x, 1.0f);
}

TEST_F(TweenTest, PhysicsStepTweensAdvanceOnlyInPhysicsSteps) {
  Box physics, normal;
  Tween p = physics.To(10, 0.1f).SetEase(Ease::Linear).SetUpdate(tw::UpdateType::Physics);
  normal.To(10, 0.1f).SetEase(Ease::Linear);
  // A physics step is 0.02 s long, so this frame only adds to the time waiting for one. The normal
  // tween moves with the frame: 0.01 of 0.1 s is 1 of 10.
  Eng().Step(0.01f);  // no physics step yet
  EXPECT_EQ(physics.x, 0.0f);
  EXPECT_NEAR(normal.x, 1.0f, 1e-3f);
  Eng().Step(0.01f);  // one step of 0.02 s
  EXPECT_NEAR(physics.x, 2.0f, 1e-3f);
  // 0.05 s hold two steps and leave 0.01 s over. Three steps in total give 0.06 s, or 6 of 10.
  Eng().Step(0.05f);  // two steps
  EXPECT_NEAR(physics.x, 6.0f, 1e-3f);
  EXPECT_TRUE(p.IsPlaying());
  // With the 0.01 s left over, this frame has enough steps to reach the five that a duration of
  // 0.1 s needs.
  Eng().Step(0.05f);
  EXPECT_EQ(physics.x, 10.0f);
  EXPECT_FALSE(p.IsActive());
}

/// Records the tweened value in every physics step.
class StepRecorder : public engine::Behaviour {
 public:
  // Must be set before the first FixedUpdate, which reads through it without a check.
  const float* value = nullptr;
  std::vector<float> seen;
  void FixedUpdate() override { seen.push_back(*value); }
};

TEST_F(TweenTest, PhysicsStepTweensMoveBeforeTheStepsFixedUpdates) {
  Box box;
  auto& recorder = Create("recorder").AddComponent<StepRecorder>();
  recorder.value = &box.x;
  // Must leave no entry behind, as the test expects exactly four values for the four frames that
  // follow.
  Eng().Step(0.02f);  // the recorder's first frame
  box.To(4, 0.08f).SetEase(Ease::Linear).SetUpdate(tw::UpdateType::Physics);
  Eng().StepFrames(4, 0.02f);
  ASSERT_EQ(recorder.seen.size(), 4u);
  // Each step adds 4 * 0.02 / 0.08 = 1. If FixedUpdate ran before the tweens, the first value seen
  // would be 0.
  EXPECT_NEAR(recorder.seen[0], 1.0f, 1e-3f);
  EXPECT_NEAR(recorder.seen[3], 4.0f, 1e-3f);
}

TEST_F(TweenTest, AThrowingHookIsLoggedAndOtherTweensGoOn) {
  Box a, b;
  // Throws at 0.1 s while the other tween is still halfway, so b can reach its end only if the
  // update loop survives the exception.
  a.To(1, 0.1f).OnComplete([] { throw std::runtime_error("boom"); });
  b.To(1, 0.2f);
  Seconds(0.5);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"boom"}));
  EXPECT_EQ(b.x, 1.0f);
}

TEST_F(TweenTest, TweenMadeInAHookJoinsAtTheNextUpdate) {
  Box a, b;
  Tween second;
  // This tween is born while tweens are being updated and waits for the next update, even with
  // zero duration. One made in a behaviour's Update still completes in the same frame.
  a.To(1, 0).OnComplete([&] { second = b.To(1, 0); });
  Frames(1);
  EXPECT_EQ(a.x, 1.0f);
  EXPECT_EQ(b.x, 0.0f);
  EXPECT_TRUE(second.IsPlaying());
  Frames(1);
  EXPECT_EQ(b.x, 1.0f);
}

TEST_F(TweenTest, HookThatRestartsItsTweenKeepsItAlive) {
  Box box;
  int completions = 0;
  Tween t;
  // The handle is captured by reference, so the hook sees the value assigned after this chain
  // returns.
  t = box.To(1, 0.1f).OnComplete([&] {
    // Restarting inside the completion hook has to cancel the auto-kill that would follow. The
    // third completion does not restart, so the tween then dies normally.
    if (++completions < 3) t.Restart();
  });
  Seconds(1.0);
  EXPECT_EQ(completions, 3);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, AHookHoldingItsOwnHandleDoesNotKeepTheTweenAlive) {
  Box box;
  // Weak pointers watch the cores without owning them, one for each way to die: completion, a
  // kill, and the loss of the linked owner.
  std::weak_ptr<tw::detail::TweenCore> completed, killed, orphaned;
  {
    Tween a = box.To(1, 0.1f);
    // The hook keeps a copy of the handle inside the tween that the handle refers to. Unless the
    // tween drops its hooks when it dies, the two could keep each other alive.
    a.OnComplete([a] { EXPECT_TRUE(a.IsComplete()); });
    completed = a.Core();
    Tween b = box.To(1, 1);
    // When the kill hook runs, the tween already reports itself as inactive.
    b.OnKill([b] { EXPECT_FALSE(b.IsActive()); });
    killed = b.Core();
    b.Kill();
    auto& owner = Create("owner");
    Tween c = box.To(1, 1).SetLink(owner);
    c.OnUpdate([c] { EXPECT_TRUE(c.IsActive()); });
    orphaned = c.Core();
    engine::Destroy(&owner);
  }
  // The local handles are gone by now, so only a hook that was not released could still hold a
  // core.
  Seconds(0.5);
  EXPECT_TRUE(completed.expired());
  EXPECT_TRUE(killed.expired());
  EXPECT_TRUE(orphaned.expired());
}

TEST_F(TweenTest, HandleThatOutlivesTheEngineSaysInactive) {
  Tween t;
  {
    Box box;
    t = box.To(1, 1);
    Frames(1);
    // The engine goes first, then the box at the end of the block. The handle is left with
    // neither, and completing through it must not write to the box.
    engine_.reset();
  }
  EXPECT_FALSE(t.IsActive());
  t.Kill(true);  // harmless
  // Puts an engine back, so that the fixture does not end with an empty engine_.
  engine_ = std::make_unique<engine::Engine>();
}

TEST_F(TweenTest, SceneUnloadKillsEveryTweenSilently) {
  Box box;
  Tween t = box.To(1, 1);
  box.Watch(t);
  Frames(2);
  // The tween is linked to nothing in the scene, yet unloading ends it, at once and without
  // calling its hooks.
  Eng().LoadSceneFrom("next", [](engine::Scene&) {});
  EXPECT_FALSE(t.IsActive());
  EXPECT_TRUE(box.calls.empty());
}

TEST_F(TweenTest, NoneHandleIsInactiveAndIgnoresCalls) {
  Tween none;
  EXPECT_FALSE(none.IsSet());
  EXPECT_FALSE(none.IsActive());
  EXPECT_FALSE(none.IsPlaying());
  // The setters still return a handle when there is no tween, so a chain like this one needs no
  // check for an empty handle.
  none.SetEase(Ease::Linear).SetLoops(3).OnComplete([] {});
  none.Kill(true);
  none.Restart();
  EXPECT_EQ(none.Duration(), 0.0f);
}

}  // namespace
