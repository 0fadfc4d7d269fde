// Playback: exit times, Play at a normalised time, playback speed, the enabled switch and the
// engine's animation phase.

#include <gtest/gtest.h>

#include "engine/animation/animation_system.h"
#include "engine/runtime/time.h"
#include "tests/engine/animation/animation_test_support.h"

namespace animation_test {
namespace {

// Checks how a controller's time runs. The first tests step it by hand and read the normalised
// time, which is clip time divided by clip length, to test exit times, jumps with Play and speed
// factors. The later ones let the engine run frames and check that enabling, activity, time scale
// and destruction decide whether and how fast a controller advances. The frame counts rely on 60
// frames making one second.
const char* kExit = R"({
  "parameters": [{"name": "Go", "type": "Bool"}],
  "layers": [{"name": "Base", "states": [
    {"name": "Once", "clip": "Once", "transitions": [{"to": "After", "hasExitTime": true, "exitTime": 0.5}]},
    {"name": "Loop", "clip": "Loop", "transitions": [
      {"to": "After", "hasExitTime": true, "exitTime": 0.5, "conditions": [{"parameter": "Go"}]}]},
    {"name": "Late", "clip": "Once", "transitions": [
      {"to": "After", "hasExitTime": true, "exitTime": 0.9, "conditions": [{"parameter": "Go"}]}]},
    {"name": "After", "clip": "Once"}]}],
  "clips": [{"name": "Once", "length": 2}, {"name": "Loop", "length": 1, "loop": true}]
})";

using PlaybackTest = AnimationTest;

TEST_F(PlaybackTest, ExitTimeWaitsForTheNormalisedTime) {
  auto& c = MakeController(kExit);
  c.Advance(0.9f);  // 0.45 of a 2 s clip
  EXPECT_EQ(StateOf(c), "Once");
  c.Advance(0.2f);  // 0.55
  EXPECT_EQ(StateOf(c), "After");
  // The new state starts at 0: the 0.05 by which the step overshot the exit time is not carried
  // over.
  EXPECT_FLOAT_EQ(c.GetCurrentStateInfo(0).normalizedTime, 0.0f);
}

// In a looping clip the exit time is a moment to be crossed, not a threshold. A condition that
// turns true after 0.5 has passed must wait for 1.5.
TEST_F(PlaybackTest, LoopingExitTimeIsOfferedOncePerLoop) {
  auto& c = MakeController(kExit);
  c.Play("Loop", 0, 0.0f);
  c.Advance(0.6f);  // passes 0.5 while Go is false
  EXPECT_EQ(StateOf(c), "Loop");
  c.SetBool("Go", true);
  c.Advance(0.3f);  // 0.9: the exit time of this loop has gone by
  EXPECT_EQ(StateOf(c), "Loop");
  c.Advance(0.5f);  // 1.4: not yet the next loop's 0.5
  EXPECT_EQ(StateOf(c), "Loop");
  c.Advance(0.2f);  // 1.6: reached again
  EXPECT_EQ(StateOf(c), "After");
}

// Without a loop the exit time will not come round again, so it counts as reached from then on.
// Otherwise a condition that turns true late could never be met.
TEST_F(PlaybackTest, ExitTimeOfAClipThatDoesNotLoopStaysReached) {
  auto& c = MakeController(kExit);
  c.Play("Late", 0, 0.0f);
  c.Advance(4.0f);  // far past the exit time and the end, condition still false
  EXPECT_EQ(StateOf(c), "Late");
  c.SetBool("Go", true);
  c.Advance(0.01f);
  EXPECT_EQ(StateOf(c), "After");
}

// Normalised 0.25 of a 2 s clip is 0.5 s, and another 0.5 s brings it to 1.0 s, or 0.5.
TEST_F(PlaybackTest, PlayJumpsToAStateAtANormalisedTime) {
  auto& c = MakeController(kExit);
  c.Play("After", 0, 0.25f);
  auto info = c.GetCurrentStateInfo(0);
  EXPECT_EQ(info.name, "After");
  EXPECT_FLOAT_EQ(info.normalizedTime, 0.25f);
  EXPECT_FLOAT_EQ(info.length, 2.0f);
  c.Advance(0.5f);
  EXPECT_FLOAT_EQ(c.GetCurrentStateInfo(0).normalizedTime, 0.5f);

  // Default time: the current state keeps its time, another state starts at 0.
  c.Play("After");
  EXPECT_FLOAT_EQ(c.GetCurrentStateInfo(0).normalizedTime, 0.5f);
  c.Play("Once");
  EXPECT_EQ(StateOf(c), "Once");
  EXPECT_FLOAT_EQ(c.GetCurrentStateInfo(0).normalizedTime, 0.0f);
  // An explicit time restarts even the current state.
  c.Advance(0.5f);
  // The state had moved on by 0.25, so the 0 below can only come from the restart.
  c.Play("Once", 0, 0.0f);
  EXPECT_FLOAT_EQ(c.GetCurrentStateInfo(0).normalizedTime, 0.0f);
}

TEST_F(PlaybackTest, PlayOfAnUnknownStateWarnsAndKeepsPlaying) {
  auto& c = MakeController(kExit);
  c.Advance(0.2f);
  c.Play("Fly", 0, 0.0f);
  // The state exists, but layer 3 does not. Both cases give the same kind of warning and leave the
  // current state alone.
  c.Play("Once", 3, 0.0f);
  EXPECT_EQ(StateOf(c), "Once");
  // Still 0.2 s of 2 s, so neither failed call reset the time.
  EXPECT_FLOAT_EQ(c.GetCurrentStateInfo(0).normalizedTime, 0.1f);
  EXPECT_EQ(Warnings(), (std::vector<std::string>{"State 'Fly' could not be found on layer 0",
                                                  "State 'Once' could not be found on layer 3"}));
}

TEST_F(PlaybackTest, PlayFindsTheFirstLayerThatHasTheState) {
  auto& c = MakeController(R"({"layers": [
    {"name": "Body", "states": [{"name": "Idle"}, {"name": "Run"}]},
    {"name": "Arm", "states": [{"name": "Rest"}, {"name": "Aim"}]}]})");
  EXPECT_EQ(c.GetLayerIndex("Arm"), 1);
  EXPECT_TRUE(c.HasState(1, "Aim"));
  EXPECT_FALSE(c.HasState(0, "Aim"));
  // With no layer given, the search passes layer 0, which lacks "Aim", and changes layer 1 only.
  c.Play("Aim");
  EXPECT_EQ(StateOf(c, 0), "Idle");
  EXPECT_EQ(StateOf(c, 1), "Aim");
}

TEST_F(PlaybackTest, SpeedScalesTimeAndStateSpeedMultiplies) {
  auto& c = MakeController(R"({"layers": [{"name": "Base", "states": [
    {"name": "Walk", "clip": "Walk"}, {"name": "Sprint", "clip": "Walk", "speed": 2}]}],
    "clips": [{"name": "Walk", "length": 1, "loop": true}]})");
  c.SetSpeed(0.5f);
  EXPECT_FLOAT_EQ(c.GetSpeed(), 0.5f);
  // 0.5 s at speed 0.5 is 0.25 s of a 1 s clip.
  c.Advance(0.5f);
  EXPECT_FLOAT_EQ(c.GetCurrentStateInfo(0).normalizedTime, 0.25f);
  c.Play("Sprint", 0, 0.0f);
  // Both factors apply: 0.5 s times 0.5 times the state's 2 gives 0.5.
  c.Advance(0.5f);
  EXPECT_FLOAT_EQ(c.GetCurrentStateInfo(0).normalizedTime, 0.5f);
  c.SetSpeed(0.0f);
  c.Advance(10.0f);
  EXPECT_FLOAT_EQ(c.GetCurrentStateInfo(0).normalizedTime, 0.5f);
}

// The clip lasts 1 s, so normalised time equals the seconds played.
const char* kTimed = R"({"layers": [{"name": "Base", "states": [{"name": "Run", "clip": "Run"}]}],
  "clips": [{"name": "Run", "length": 1, "loop": true}]})";

TEST_F(PlaybackTest, EngineAdvancesEnabledControllersEveryFrame) {
  auto& c = MakeController(kTimed);
  Frames(30);
  EXPECT_NEAR(c.GetCurrentStateInfo(0).normalizedTime, 0.5f, 1e-4f);
  EXPECT_EQ(Eng().GetSystem<engine::AnimationSystem>().Count(), 1);
}

// Time spent disabled or inactive is not made up later: each restart goes on from the value where
// it stopped.
TEST_F(PlaybackTest, DisabledOrInactiveControllersWait) {
  auto& c = MakeController(kTimed);
  // Six frames are 0.1 s.
  Frames(6);
  c.SetEnabled(false);
  Frames(30);
  EXPECT_NEAR(c.GetCurrentStateInfo(0).normalizedTime, 0.1f, 1e-4f);
  c.SetEnabled(true);
  Frames(6);
  EXPECT_NEAR(c.GetCurrentStateInfo(0).normalizedTime, 0.2f, 1e-4f);

  c.GetSceneObject().SetActive(false);
  Frames(30);
  c.GetSceneObject().SetActive(true);
  EXPECT_NEAR(c.GetCurrentStateInfo(0).normalizedTime, 0.2f, 1e-4f);
  Frames(6);
  EXPECT_NEAR(c.GetCurrentStateInfo(0).normalizedTime, 0.3f, 1e-4f);
}

// Both controllers live through the same 60 frames at half time scale: the scaled one sees 0.5 s,
// the other the full second.
TEST_F(PlaybackTest, ScaledTimeUnlessUnscaled) {
  auto& scaled = MakeController(kTimed, "Scaled");
  auto& real = MakeController(kTimed, "Real");
  real.unscaledTime = true;
  engine::Time::SetTimeScale(0.5f);
  Frames(60);
  EXPECT_NEAR(scaled.GetCurrentStateInfo(0).normalizedTime, 0.5f, 1e-3f);
  EXPECT_NEAR(real.GetCurrentStateInfo(0).normalizedTime, 1.0f, 1e-3f);
}

TEST_F(PlaybackTest, DestroyedControllersLeaveThePhase) {
  auto& c = MakeController(kTimed);
  // One frame runs with the controller alive first, so the count of 0 at the end reflects its
  // removal.
  Frames(1);
  // Destroys the object that holds the controller, so the reference must not be used from here on.
  Eng().Destroy(&c.GetSceneObject());
  Frames(2);
  EXPECT_EQ(Eng().GetSystem<engine::AnimationSystem>().Count(), 0);
}

}  // namespace
}  // namespace animation_test
