// Clip events: receivers by name on the controller's own object, arguments, loops and ends.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/engine/animation/animation_test_support.h"

namespace animation_test {
namespace {

using Calls = std::vector<std::string>;

// Checks when clip events fire and which components receive them. A test hands a clip's JSON to
// the fixture, which wraps it in a one-state controller and puts a recorder on the same object;
// the test then steps the controller and compares the recorded calls. Most tests call Advance
// themselves for exact times, while a few let the engine's frames drive it. The recorder pointer
// follows the latest controller built, so a test with two controllers must save the first pointer.
class AnimationEventTest : public AnimationTest {
 protected:
  /// A controller on "Actor" with an EventRecorder beside it, playing one state of `clip`.
  engine::AnimationController& WithClip(const std::string& clip) {
    // The single state plays clip "C", so the clip passed in must have that name.
    auto& c = MakeController(R"({"layers": [{"name": "Base", "states": [
        {"name": "S", "clip": "C"}]}], "clips": [)" +
                             clip + "]}");
    recorder = &c.GetSceneObject().AddComponent<EventRecorder>();
    return c;
  }
  // Null until WithClip has run. The scene object holds the component; this only points at it.
  EventRecorder* recorder = nullptr;
};

// The first step covers 0 to 0.25 s and so the first two events, the second runs to 0.75 s and
// covers the rest. The last event shows that the number 1 is accepted where the receiver takes a
// bool.
TEST_F(AnimationEventTest, EventsCallReceiversWithAndWithoutArguments) {
  auto& c = WithClip(R"({"name": "C", "length": 1, "events": [
      {"time": 0.1, "function": "Ping"},
      {"time": 0.2, "function": "Count", "arg": 2},
      {"time": 0.3, "function": "Flag", "arg": true},
      {"time": 0.4, "function": "Amount", "arg": 0.5},
      {"time": 0.5, "function": "Label", "arg": "shot"},
      {"time": 0.6, "function": "Flag", "arg": 1}]})");
  c.Advance(0.25f);
  EXPECT_EQ(recorder->calls, (Calls{"Ping()", "Count(2)"}));
  c.Advance(0.5f);
  EXPECT_EQ(recorder->calls, (Calls{"Ping()", "Count(2)", "Flag(true)", "Amount(0.500000)",
                                    "Label(shot)", "Flag(true)"}));
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(AnimationEventTest, EventsReachEveryComponentOfTheOwnObjectOnly) {
  auto& c =
      WithClip(R"({"name": "C", "length": 1, "events": [{"time": 0.5, "function": "Ping"}]})");
  // A second component type with the same receiver name: both must be called, while the recorder
  // on the child hears nothing.
  auto& other = c.GetSceneObject().AddComponent<OtherRecorder>();
  engine::SceneObject& child = Create("Child");
  child.GetTransform().SetParent(&c.GetTransform());
  auto& childRecorder = child.AddComponent<EventRecorder>();
  c.Advance(1.0f);
  EXPECT_EQ(recorder->calls, (Calls{"Ping()"}));
  EXPECT_EQ(other.pings, 1);
  EXPECT_TRUE(childRecorder.calls.empty());
}

// The events are authored out of order on purpose, and their arguments give the order expected.
TEST_F(AnimationEventTest, EventsFireInTimeOrderAndAtTheStart) {
  auto& c = WithClip(R"({"name": "C", "length": 1, "events": [
      {"time": 0.5, "function": "Count", "arg": 2},
      {"time": 0, "function": "Count", "arg": 0},
      {"time": 0.25, "function": "Count", "arg": 1}]})");
  // A zero step still fires the event at time 0. The next step must not fire it again.
  c.Advance(0.0f);
  EXPECT_EQ(recorder->calls, (Calls{"Count(0)"}));
  c.Advance(0.75f);
  EXPECT_EQ(recorder->calls, (Calls{"Count(0)", "Count(1)", "Count(2)"}));
}

TEST_F(AnimationEventTest, LoopingClipsFireEveryLoopAndOthersOnce) {
  auto& looping = WithClip(R"({"name": "C", "length": 0.5, "loop": true,
      "events": [{"time": 0.25, "function": "Ping"}]})");
  // The next WithClip call overwrites the recorder member, so the first one is kept here.
  EventRecorder* loopRecorder = recorder;
  auto& once = WithClip(R"({"name": "C", "length": 0.5,
      "events": [{"time": 0.25, "function": "Ping"}, {"time": 0.5, "function": "Count", "arg": 9}]})");
  for (int i = 0; i < 11; ++i) {  // 1.1 s: loops at 0.25, 0.75
    looping.Advance(0.1f);
    once.Advance(0.1f);
  }
  // The third loop's event would come at 1.25 s, past the 1.1 s played.
  EXPECT_EQ(loopRecorder->calls.size(), 2u);
  EXPECT_EQ(recorder->calls, (Calls{"Ping()", "Count(9)"}));
  // The clip that does not loop holds its end; the state's time keeps counting.
  EXPECT_GT(once.GetCurrentStateInfo(0).normalizedTime, 2.0f);
  EXPECT_FALSE(once.GetCurrentStateInfo(0).loop);
  EXPECT_TRUE(looping.GetCurrentStateInfo(0).loop);
}

TEST_F(AnimationEventTest, OneLongStepFiresEveryLoopItCovers) {
  auto& c = WithClip(R"({"name": "C", "length": 0.5, "loop": true,
      "events": [{"time": 0.1, "function": "Ping"}]})");
  c.Advance(1.2f);  // 0.1, 0.6, 1.1
  EXPECT_EQ(recorder->calls.size(), 3u);
}

// A looping state long past 2^24 loops still advances and places every loop: each advance of
// four clip lengths fires the mid-clip event exactly four times.
struct LongLoopCase {
  // Becomes the last part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  float length;
  float loopsPlayed;  // where the state starts, as a normalised time
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it, failures would show the case as raw bytes.
void PrintTo(const LongLoopCase& c, std::ostream* os) {
  *os << c.name;
}

class LongLoopTest : public AnimationEventTest, public testing::WithParamInterface<LongLoopCase> {};

// From 2^24 on a float cannot hold every whole number: 16777216 + 1 rounds back to 16777216. A
// state that kept its time in one float would stop counting loops there.
TEST_P(LongLoopTest, ALoopingStateKeepsFiringEveryLoopAfterMillionsOfLoops) {
  const LongLoopCase& p = GetParam();
  // to_string writes six decimals, enough for the shortest clip: 0.001 becomes 0.001000 and its
  // half 0.000500.
  auto& c = WithClip(R"({"name": "C", "length": )" + std::to_string(p.length) +
                     R"(, "loop": true, "events": [{"time": )" + std::to_string(p.length / 2) +
                     R"(, "function": "Ping"}]})");
  c.Play("S", 0, p.loopsPlayed);
  for (int step = 1; step <= 3; ++step) {
    // The state starts on a whole loop and the event is mid-clip, so each step ends half a loop
    // away from the nearest event and rounding cannot push one across the edge.
    c.Advance(4 * p.length);
    // The recorder is never cleared, so the expected totals are 4, 8 and 12.
    EXPECT_EQ(recorder->calls.size(), static_cast<size_t>(4 * step)) << "advance " << step;
  }
}

// The names give the time played: 16777216 loops of 0.001 s are about 4.7 hours, and 1073741824
// loops of 0.25 s about 8.5 years. Powers of two are exact in a float.
const LongLoopCase kLongLoopCases[] = {
    {"MillisecondClipAfterFiveHours", 0.001f, 16777216.0f},      // 2^24 loops
    {"TenthOfASecondClipAfterNineteenDays", 0.1f, 16777216.0f},  // 2^24 loops
    {"QuarterSecondClipAfterEightYears", 0.25f, 1073741824.0f},  // 2^30 loops
};

INSTANTIATE_TEST_SUITE_P(Loops, LongLoopTest, testing::ValuesIn(kLongLoopCases),
                         [](const testing::TestParamInfo<LongLoopCase>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(AnimationEventTest, PlayAtANormalisedTimeSkipsEarlierEvents) {
  auto& c = WithClip(R"({"name": "C", "length": 2, "events": [
      {"time": 0.5, "function": "Count", "arg": 1},
      {"time": 1.0, "function": "Count", "arg": 2},
      {"time": 1.5, "function": "Count", "arg": 3}]})");
  c.Play("S", 0, 0.5f);  // 1.0 s into the clip: its event is at the start and fires
  // Runs from 1.0 s to 1.6 s and so also covers the event at 1.5 s. The one at 0.5 s was jumped
  // over and stays silent.
  c.Advance(0.6f);
  EXPECT_EQ(recorder->calls, (Calls{"Count(2)", "Count(3)"}));
}

// Each wait is long enough to pass the event at 0.1 s if time ran. The single call at the end
// shows that it did not.
TEST_F(AnimationEventTest, SpeedZeroAndDisabledControllersFireNothing) {
  auto& c =
      WithClip(R"({"name": "C", "length": 1, "events": [{"time": 0.1, "function": "Ping"}]})");
  c.SetSpeed(0);
  Frames(30);
  EXPECT_TRUE(recorder->calls.empty());
  c.SetSpeed(1);
  c.SetEnabled(false);
  Frames(30);
  EXPECT_TRUE(recorder->calls.empty());
  c.SetEnabled(true);
  Frames(30);
  EXPECT_EQ(recorder->calls, (Calls{"Ping()"}));
}

TEST_F(AnimationEventTest, AReceiverThatJumpsStatesStopsTheOldStatesEvents) {
  auto& c = MakeController(R"({"layers": [{"name": "Base", "states": [
      {"name": "A", "clip": "A"}, {"name": "B", "clip": "B"}]}],
    "clips": [{"name": "A", "length": 1, "events": [
                {"time": 0.1, "function": "Ping"}, {"time": 0.2, "function": "Count", "arg": 1}]},
              {"name": "B", "length": 1, "events": [{"time": 0, "function": "Count", "arg": 2}]}]})");
  auto& rec = c.GetSceneObject().AddComponent<EventRecorder>();
  // The receiver changes state while the controller is still handing out events. The step of 0.5 s
  // also covers A's event at 0.2 s, which must be dropped because A is no longer playing.
  rec.onPing = [&c] { c.Play("B", 0, 0.0f); };
  c.Advance(0.5f);
  EXPECT_EQ(rec.calls, (Calls{"Ping()"}));
  EXPECT_EQ(StateOf(c), "B");
  // B's event at time 0 did not fire during the jump; it waits for the next step.
  c.Advance(0.1f);
  EXPECT_EQ(rec.calls, (Calls{"Ping()", "Count(2)"}));
}

TEST_F(AnimationEventTest, EventWithoutReceiverWarns) {
  auto& c =
      WithClip(R"({"name": "C", "length": 1, "events": [{"time": 0.1, "function": "Anim_Shot"}]})");
  c.Advance(0.5f);
  EXPECT_EQ(Warnings(), (Calls{"Animation event 'Anim_Shot' has no receiver on Actor"}));
}

TEST_F(AnimationEventTest, TheWarningEscapesControlCharactersOfTheAuthoredNames) {
  // The names come from content; the log must not receive them raw.
  auto& c = WithClip(
      "{\"name\": \"C\", \"length\": 1, \"events\": [{\"time\": 0.1, \"function\": "
      "\"Anim\x7FShot\"}],"
      " \"curves\": [{\"path\": \"Head\\u001b[2J\", \"property\": \"LocalScale\","
      " \"keys\": [{\"time\": 0, \"value\": [1, 1, 1]}]}]}");
  // These two bytes are the UTF-8 form of U+009B, a control character. The log shows it as one
  // code point, while the single-byte controls in the other names appear as \x7F and \x1B.
  c.GetSceneObject().SetName("Actor\xC2\x9B");
  c.Advance(0.5f);
  EXPECT_EQ(Warnings(),
            (Calls{"Animation event 'Anim\\x7FShot' has no receiver on Actor\\u009B",
                   "Animation curve path 'Head\\x1B[2J' of clip 'C' finds no object under "
                   "Actor\\u009B"}));
}

TEST_F(AnimationEventTest, EngineFiresEventsInTheAnimationPhase) {
  auto& c =
      WithClip(R"({"name": "C", "length": 1, "events": [{"time": 0.5, "function": "Ping"}]})");
  (void)c;
  // The engine steps the controller here, without a direct Advance. The clock stops just short of
  // the event at 0.5 s, and the next 0.1 s crosses it.
  Seconds(0.45);
  EXPECT_TRUE(recorder->calls.empty());
  Seconds(0.1);
  EXPECT_EQ(recorder->calls, (Calls{"Ping()"}));
}

}  // namespace
}  // namespace animation_test
