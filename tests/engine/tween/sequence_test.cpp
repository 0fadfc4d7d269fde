// Sequences: append, join, insert, intervals and callbacks on the timeline; start values read
// when the timeline reaches a child; loops of the whole timeline; kill and complete.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/tweens.h"
#include "tests/support/engine_test.h"

namespace {

namespace tw = engine::tween;
using tw::Ease;
using tw::LoopType;
using tw::Sequence;
using tw::Tween;

// A float with a linear tween on it, so expected values are plain proportions. The getter and
// setter capture this, so the box must stay in place and outlive its tweens.
struct FloatBox {
  float x = 0;
  Tween To(float end, float duration) {
    return tw::To([this] { return x; }, [this](const float& v) { x = v; }, end, duration)
        .SetEase(Ease::Linear);
  }
};

class SequenceTest : public testing_support::EngineTest {};

TEST_F(SequenceTest, AppendedTweensPlayOneAfterTheOtherFromWhereTheLastEnded) {
  FloatBox box;
  Sequence s = tw::NewSequence();
  s.Append(box.To(10, 1)).Append(box.To(20, 1));
  Seconds(0.5);
  EXPECT_NEAR(box.x, 5.0f, 1e-3f);
  Seconds(1.0);
  // At 1.5 s the second child is halfway from 10 to 20. It took 10 as its start when its turn
  // came. Had it read the value when it was built, it would be halfway from 0 to 20, at 10.
  EXPECT_NEAR(box.x, 15.0f, 1e-3f);
  EXPECT_TRUE(s.IsPlaying());
  Seconds(0.5);
  EXPECT_EQ(box.x, 20.0f);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, JoinedTweensRunBesideTheLastOneAdded) {
  FloatBox a, b, c;
  Sequence s = tw::NewSequence();
  // Joining places b at the start of a, at 0 s, and b runs until 2 s. The next append goes after
  // the later of the two ends, so c runs from 2 s to 3 s.
  s.Append(a.To(10, 1)).Join(b.To(10, 2)).Append(c.To(10, 1));
  Seconds(1.0);
  EXPECT_EQ(a.x, 10.0f);
  EXPECT_NEAR(b.x, 5.0f, 1e-3f);
  EXPECT_EQ(c.x, 0.0f);  // appended after the longest so far, at 2 s
  Seconds(1.5);
  EXPECT_NEAR(c.x, 5.0f, 1e-3f);
  EXPECT_FLOAT_EQ(s.Duration(), 3.0f);
}

TEST_F(SequenceTest, IntervalsInsertsAndCallbacksSitOnTheTimeline) {
  FloatBox a, b;
  std::vector<std::string> calls;
  // Makes a callback that notes its label with the current frame number, so both order and timing
  // can be checked. The label pointer is captured by value because the parameter is gone by the
  // time the callback runs.
  const auto at = [&](const char* what) {
    return [&calls, what, this] {
      calls.push_back(std::string(what) + "@" +
                      std::to_string(static_cast<int>(Eng().GetClock().frameCount)));
    };
  };
  Sequence s = tw::NewSequence();
  // Before the last call, "first" sits at 0 s, b runs from 0.25 to 0.5 s, a from 0.5 to 1 s,
  // "inserted" sits at 0.75 s and "after a" at 1 s. Prepending 0.5 s shifts all of them, so b runs
  // from 0.75 to 1 s, a from 1 to 1.5 s, and the whole lasts 1.5 s.
  s.AppendCallback(at("first"))
      .AppendInterval(0.5f)
      .Append(a.To(1, 0.5f))
      .AppendCallback(at("after a"))
      .Insert(0.25f, b.To(1, 0.25f))
      .InsertCallback(0.75f, at("inserted"))
      .PrependInterval(0.5f);
  s.OnComplete(at("complete"));
  // Two tweens and three callbacks. Intervals move the timeline's positions but do not count as
  // children.
  EXPECT_EQ(s.ChildCount(), 5);
  Seconds(0.7);
  EXPECT_EQ(b.x, 0.0f);  // inserted at 0.25, moved to 0.75 by the prepended interval
  Seconds(0.3);
  EXPECT_EQ(b.x, 1.0f);
  // At 1 s the interval before a has just ended, so a is only about to move.
  EXPECT_NEAR(a.x, 0.0f, 1e-3f);
  Seconds(0.5);
  EXPECT_EQ(a.x, 1.0f);
  // Frames at 60 per second: 0.5 s prepended, so "first" at 0.5 s (frame 30), "inserted" at
  // 1.25 s, "after a" and the completion at 1.5 s.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"first@30", "inserted@75", "after a@90", "complete@90"}));
}

TEST_F(SequenceTest, ChildReadsItsStartValueWhenTheTimelineReachesIt) {
  FloatBox box;
  Sequence s = tw::NewSequence();
  s.AppendInterval(1.0f).Append(box.To(10, 1));
  Seconds(0.5);
  box.x = 6;  // moved by someone else while the sequence waits
  Seconds(1.0);
  // At 1.5 s the child is halfway from 6 to 10. A start value read when the sequence was built
  // would give 5 instead.
  EXPECT_NEAR(box.x, 8.0f, 1e-3f);
}

TEST_F(SequenceTest, BackAndForthLoopsPlayTheTimelineBackward) {
  FloatBox a, b;
  std::vector<int> steps;
  Sequence s = tw::NewSequence();
  s.Append(a.To(10, 1)).Append(b.To(10, 1));
  // Two loops mean one pass forward and one back, 4 s in all. The hook reads the count through s,
  // and the loop that just ended is already included, hence 1 and then 2.
  s.SetLoops(2, LoopType::Yoyo).OnStepComplete([&] { steps.push_back(s.CompletedLoops()); });
  Seconds(2.0);
  EXPECT_EQ(a.x, 10.0f);
  EXPECT_EQ(b.x, 10.0f);
  Seconds(0.5);  // back over the second child
  // At 2.5 s the timeline stands at 1.5 s on its way back: b is halfway, while a has not been
  // reached and keeps its end value.
  EXPECT_EQ(a.x, 10.0f);
  EXPECT_NEAR(b.x, 5.0f, 1e-3f);
  Seconds(1.0);
  // At 3.5 s the timeline stands at 0.5 s, so b has been returned to its start and a is halfway
  // back.
  EXPECT_NEAR(a.x, 5.0f, 1e-3f);
  EXPECT_EQ(b.x, 0.0f);
  Seconds(0.5);
  EXPECT_EQ(a.x, 0.0f);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(steps, (std::vector<int>{1, 2}));
}

TEST_F(SequenceTest, EndlessYoyoOfOneScaleTweenPulses) {
  engine::Vec3 scale(1.0f);
  Sequence s = tw::NewSequence();
  // The loops are set on the sequence, not on the tween inside it. With -1 it does not end by
  // itself and has to be killed.
  s.Append(tw::To([&] { return scale; }, [&](const engine::Vec3& v) { scale = v; },
                  engine::Vec3(1.15f), 0.3f)
               .SetEase(Ease::Linear))
      .SetLoops(-1, LoopType::Yoyo);
  Seconds(0.3);
  EXPECT_NEAR(scale.x, 1.15f, 1e-4f);
  Seconds(0.3);
  EXPECT_NEAR(scale.x, 1.0f, 1e-4f);
  Seconds(0.15);
  // At 0.75 s the third pass, forward again, is half done: 1 + 0.15 / 2 = 1.075.
  EXPECT_NEAR(scale.x, 1.075f, 1e-4f);
  EXPECT_TRUE(s.IsPlaying());
  s.Kill();
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, RestartLoopsRewindChildrenAndFireCallbacksEveryLoop) {
  FloatBox box;
  int starts = 0;
  Sequence s = tw::NewSequence();
  s.AppendCallback([&] { ++starts; }).Append(box.To(10, 0.5f)).SetLoops(3);
  Seconds(0.75);
  // The callback sits at the start of the timeline and has fired at 0 s and 0.5 s. The box is
  // halfway through its second loop, which it can only be if the restart put it back to 0.
  EXPECT_EQ(starts, 2);
  EXPECT_NEAR(box.x, 5.0f, 1e-3f);
  Seconds(1.0);
  // The three loops end at 1.5 s. The callback fires at the start of each loop and not once more
  // when the last one ends.
  EXPECT_EQ(starts, 3);
  EXPECT_EQ(box.x, 10.0f);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, KillingTheSequenceKillsItsChildrenWithoutCompleting) {
  FloatBox a, b;
  std::vector<std::string> calls;
  // The hooks are set on the tweens before they join the sequence and must keep working inside it.
  Tween ta = a.To(10, 1).OnKill([&] { calls.push_back("a killed"); });
  Tween tb = b.To(10, 1).OnComplete([&] { calls.push_back("b complete"); }).OnKill([&] {
    calls.push_back("b killed");
  });
  Sequence s = tw::NewSequence();
  s.Append(ta).Append(tb).OnComplete([&] { calls.push_back("complete"); }).OnKill([&] {
    calls.push_back("killed");
  });
  Seconds(0.5);
  ta.Kill();  // a child is controlled through its sequence: no effect
  EXPECT_TRUE(ta.IsPlaying());
  s.Kill();
  // The value at the moment of the kill. It must stay there, neither moving on nor jumping to the
  // end.
  const float at = a.x;
  Seconds(2.0);
  EXPECT_EQ(a.x, at);
  EXPECT_EQ(b.x, 0.0f);
  EXPECT_FALSE(ta.IsActive());
  EXPECT_FALSE(tb.IsActive());
  // The children's kill hooks run in timeline order, before the sequence's own. b is told too
  // although its turn never came, and no completion hook runs.
  EXPECT_EQ(calls, (std::vector<std::string>{"a killed", "b killed", "killed"}));
}

TEST_F(SequenceTest, KillWithCompleteRunsEveryChildToItsEnd) {
  FloatBox a, b;
  std::vector<std::string> calls;
  Sequence s = tw::NewSequence();
  s.Append(a.To(10, 1)).AppendCallback([&] { calls.push_back("callback"); }).Append(b.To(5, 1));
  s.OnComplete([&] { calls.push_back("complete"); });
  Frames(3);
  // Only three frames have passed, so everything left on the timeline is played inside this call:
  // a jumps to its end, the callback fires, b runs in full, and the completion hook comes last.
  s.Kill(true);
  EXPECT_EQ(a.x, 10.0f);
  EXPECT_EQ(b.x, 5.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"callback", "complete"}));
}

TEST_F(SequenceTest, EmptySequenceCompletesAtTheNextUpdate) {
  int done = 0;
  Sequence s = tw::NewSequence();
  s.OnComplete([&] { ++done; });
  // With nothing to play the sequence is done from the start, yet the hook waits for an update, so
  // it can still be attached after creation.
  EXPECT_EQ(done, 0);
  Frames(1);
  EXPECT_EQ(done, 1);
}

TEST_F(SequenceTest, ZeroDurationChildrenCompleteAtTheNextUpdate) {
  FloatBox a, b;
  bool done = false;
  Sequence s = tw::NewSequence();
  s.Append(a.To(3, 0)).Join(b.To(4, 0)).OnComplete([&] { done = true; });
  // Building the sequence writes nothing. Both end values and the completion arrive together in
  // the first update.
  EXPECT_EQ(a.x, 0.0f);
  Frames(1);
  EXPECT_EQ(a.x, 3.0f);
  EXPECT_EQ(b.x, 4.0f);
  EXPECT_TRUE(done);
}

TEST_F(SequenceTest, RefusesTweensOnceStartedAndTweensThatStarted) {
  FloatBox a, b, c;
  Tween running = a.To(1, 1);
  // One update is enough for the tween to count as started, which bars it from the sequence below.
  Frames(1);
  Sequence s = tw::NewSequence();
  s.Append(running);
  EXPECT_EQ(s.ChildCount(), 0);
  // This update starts the empty sequence, so the tween appended next comes too late.
  Frames(1);
  Tween late = b.To(1, 0.5f);
  s.Append(late);
  EXPECT_EQ(s.ChildCount(), 0);
  Seconds(1.0);
  EXPECT_EQ(b.x, 1.0f);  // refused, so it played on its own
  Sequence outer = tw::NewSequence();
  Sequence inner = tw::NewSequence();
  outer.Append(inner);
  // outer already holds inner, so accepting this would make each contain the other.
  inner.Append(outer);
  EXPECT_EQ(inner.ChildCount(), 0);
  // One warning for each refusal, in the order of the calls above.
  EXPECT_EQ(Warnings(),
            (std::vector<std::string>{"Tween: a tween that has started cannot join a sequence",
                                      "Tween: a sequence takes no more tweens once it has started",
                                      "Tween: a sequence cannot contain itself"}));
  (void)c;
}

TEST_F(SequenceTest, NestedSequencePlaysInsideItsParent) {
  FloatBox a, b;
  Sequence inner = tw::NewSequence();
  inner.Append(a.To(10, 1)).Append(b.To(10, 1));
  Sequence outer = tw::NewSequence();
  // inner occupies 1 s to 3 s of a 3 s timeline, and the pass back makes 6 s in total. At 2.5 s
  // inner is at 1.5 s, so b is halfway.
  outer.AppendInterval(1.0f).Append(inner).SetLoops(2, LoopType::Yoyo);
  Seconds(2.5);
  EXPECT_EQ(a.x, 10.0f);
  EXPECT_NEAR(b.x, 5.0f, 1e-3f);
  Seconds(1.0);  // 3.5 s: second loop, going back from 3 s
  // Going back, 3.5 s is 0.5 s before the turn, which is the same timeline position of 2.5 s as in
  // the check above.
  EXPECT_NEAR(b.x, 5.0f, 1e-3f);
  Seconds(2.5);
  EXPECT_EQ(a.x, 0.0f);
  EXPECT_FALSE(outer.IsActive());
  EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, SequenceLinkedToAnOwnerDiesWithIt) {
  FloatBox box;
  auto& owner = Create("owner");
  bool completed = false;
  Sequence s = tw::NewSequence();
  Tween child = box.To(10, 1);
  // The link is on the sequence alone, and the box has no tie to the owner, so the child can die
  // here only through its sequence.
  s.Append(child).SetLink(owner);
  s.OnComplete([&] { completed = true; });
  Seconds(0.5);
  engine::Engine::Current().DestroyImmediate(&owner);
  // The kill takes effect within DestroyImmediate, before another frame runs, and leaves the box
  // where it was.
  EXPECT_FALSE(s.IsActive());
  EXPECT_FALSE(child.IsActive());
  const float at = box.x;
  Seconds(1.0);
  EXPECT_EQ(box.x, at);
  EXPECT_FALSE(completed);
}

}  // namespace
