// The end-of-animation signal: an animation event named "Done" raises StateDone.

#include <gtest/gtest.h>

#include "game/enemies/animator_done_listener.h"
#include "tests/game/enemies/enemies_test_support.h"

namespace enemies_test {
namespace {

using AnimatorDoneListenerTest = ActorTest;

// Drives a listener both through an animation clip and by direct calls, counting how often
// StateDone reaches a subscriber. In the clip test the controller waits in Rest until Fly is set,
// then plays a 0.5 s clip whose event names Done. The checks fall about 0.3 s and 0.8 s after the
// trigger, on either side of that event.
TEST_F(AnimatorDoneListenerTest, AnEventAtTheEndOfTheFlightRaisesStateDone) {
  engine::SceneObject& flight = Create("Flight");
  auto& controller = Controller(flight, R"({
      "parameters": [{"name": "Fly", "type": "Trigger"}],
      "layers": [{"name": "Base", "states": [
        {"name": "Rest", "transitions": [{"to": "Flight",
                                          "conditions": [{"parameter": "Fly", "mode": "If"}]}]},
        {"name": "Flight", "clip": "Flight"}]}],
      "clips": [{"name": "Flight", "length": 0.5, "events": [{"time": 0.5, "function": "Done"}]}]})");
  auto& listener = flight.AddComponent<Misc::AnimatorDoneListener>();
  int done = 0;
  listener.StateDone.Subscribe([&] { ++done; });

  Seconds(1.0);
  EXPECT_EQ(done, 0);
  controller.SetTrigger("Fly");
  Seconds(0.3);
  EXPECT_EQ(done, 0);
  Seconds(0.5);
  EXPECT_EQ(done, 1);
  Seconds(1.0);  // the clip does not loop: the end fires once
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(AnimatorDoneListenerTest, DoneWithoutListenersDoesNothing) {
  auto& listener = Create("Flight").AddComponent<Misc::AnimatorDoneListener>();
  listener.Done();
  int done = 0;
  const engine::Subscription s = listener.StateDone.Subscribe([&] { ++done; });
  listener.Done();
  // Of the three Done calls just the middle one falls between Subscribe and Unsubscribe, hence a
  // count of 1.
  listener.StateDone.Unsubscribe(s);
  listener.Done();
  EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace enemies_test
