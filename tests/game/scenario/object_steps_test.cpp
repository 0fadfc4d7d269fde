// Steps that move and turn set objects, run tween animations, switch components and call
// authored methods.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/spline/spline.h"
#include "engine/spline/spline_follower.h"
#include "engine/tween/tween_animation.h"
#include "engine/tween/tweens.h"
#include "game/injection/injector.h"
#include "game/level_flow/level_completion_handler.h"
#include "game/scenario/base_scenario.h"
#include "game/scenario/enable_components_step.h"
#include "game/scenario/linear_move.h"
#include "game/scenario/linear_rotate.h"
#include "game/scenario/object_move_step.h"
#include "game/scenario/object_spline_move_step.h"
#include "game/scenario/run_method_step.h"
#include "game/scenario/scenario_trigger.h"
#include "game/scenario/tween_run_step.h"
#include "tests/game/scenario/scenario_fixture.h"
#include "tests/support/expect_near.h"

namespace scenario_test {
namespace {

using namespace CustomScenarioSteps;
using ScenarioEngine::LinearMove;
using ScenarioEngine::LinearRotate;
using ScenarioEngine::ScenarioStep;
using testing_support::ExpectNear;

// The counters are how these tests observe a step: ends follows its End event and callbacks the
// function given to Play, so one completion reads 1 and 1 while a killed or stopped move leaves
// both alone. GoogleTest builds a new fixture object for each test, so the counts start from zero.
class ObjectStepsTest : public ScenarioTest {
 protected:
  // Members are initialised before the constructor body runs, so handler already points to a live
  // object here. The binding is in place before a test body adds its first step, and reporting
  // through this same handler is how a test plays the end of a level.
  ObjectStepsTest() { kantrel::Injector::Bind<LevelCompletionHandler>(handler); }

  engine::Transform& Thing(const std::string& name, engine::Vec3 at = engine::Vec3(0.0f)) {
    engine::Transform& t = Create(name).GetTransform();
    t.SetPosition(at);
    return t;
  }
  /// A straight spline from the origin along +Z, `length` units long, with a trigger halfway.
  engine::Spline& Track(float length) {
    // With two points the track runs straight from z = 0 to z = length, so the trigger at 0.5 sits
    // at z = 2 for Track(4). A follower with fireTriggers off passes it without counting.
    auto& spline = Add<engine::Spline>("track");
    spline.SetPoints({engine::Vec3(0.0f), engine::Vec3(0.0f, 0.0f, length)});
    engine::SplineTrigger half;
    half.percent = 0.5f;
    half.onCross.AddListener([this] { ++halfwayCrossings; });
    spline.triggers.push_back(std::move(half));
    return spline;
  }
  /// Plays `step` with a callback that counts its calls in `callbacks`.
  void PlayCounted(ScenarioStep& step) {
    // Each call adds another End subscription, so calling this twice on one step would count every
    // completion twice. Tests that replay a step therefore call Play directly the second time.
    step.End.Subscribe([this] { ++ends; });
    step.Play([this] { ++callbacks; });
  }

  std::shared_ptr<LevelCompletionHandler> handler = std::make_shared<LevelCompletionHandler>();
  int ends = 0;
  int callbacks = 0;
  int halfwayCrossings = 0;
};

// ---- ObjectMoveStep ---------------------------------------------------------------------------

TEST_F(ObjectStepsTest, AnObjectMoveGoesWhereTheMarkerStandsAtPlayAndCompletesWithTheMove) {
  engine::Transform& door = Thing("door");
  engine::Transform& marker = Thing("marker", {0, 3, 0});
  auto& step = Add<ObjectMoveStep>("open");
  step.target = &door;
  step.targetPosition = &marker;
  step.time = 0.5f;
  PlayCounted(step);
  // Moving the marker after Play separates the two readings: a step that followed the marker would
  // end at (9, 9, 9) and not at (0, 3, 0).
  marker.SetPosition({9, 9, 9});  // read at play: a later move of the marker changes nothing

  // The checks stand on both sides of the 0.5 s move: at 0.4 s the door must be strictly between
  // start and goal, at 0.6 s it must have arrived.
  Seconds(0.4);
  EXPECT_EQ(ends, 0);
  EXPECT_GT(door.GetPosition().y, 0.0f);
  EXPECT_LT(door.GetPosition().y, 3.0f);
  Seconds(0.2);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(callbacks, 1);
  EXPECT_FALSE(step.IsPlaying());
  ExpectNear(door.GetPosition(), {0, 3, 0});
}

TEST_F(ObjectStepsTest, AnObjectMovePlayedAgainReplacesTheMoveAndAStoppedOneNeverCompletes) {
  engine::Transform& door = Thing("door");
  engine::Transform& up = Thing("up", {0, 3, 0});
  engine::Transform& down = Thing("down", {0, -3, 0});
  auto& step = Add<ObjectMoveStep>("open");
  step.target = &door;
  step.targetPosition = &up;
  step.time = 0.5f;
  PlayCounted(step);
  // Half of the 0.5 s move has passed, so the second Play meets a tween that is still running.
  Seconds(0.25);
  step.targetPosition = &down;
  // Play is called directly because End already has its counter from PlayCounted. Both plays bring
  // a callback, so a total of 1 shows that the callback of the replaced move was dropped along
  // with it.
  step.Play([this] { ++callbacks; });
  Seconds(1.0);
  EXPECT_EQ(ends, 1);  // the first move was killed, not completed
  EXPECT_EQ(callbacks, 1);
  ExpectNear(door.GetPosition(), {0, -3, 0});

  step.targetPosition = &up;
  // This play brings no callback, which leaves End as the one signal that could betray a
  // completion after the stop.
  step.Play({});
  Seconds(0.25);
  step.StopImmediately();
  // The stop comes half way through the move, so a tween that survived it would visibly carry the
  // door on during the next second.
  const engine::Vec3 stoppedAt = door.GetPosition();
  Seconds(1.0);
  EXPECT_EQ(ends, 1);
  ExpectNear(door.GetPosition(), stoppedAt);
  EXPECT_FALSE(step.IsPlaying());
}

// ---- ObjectSplineMoveStep -------------------------------------------------------------------

class ObjectSplineMoveTest : public ObjectStepsTest {
 protected:
  // Sets what a ride needs and counts arrivals apart from completions, because onArrived and End
  // can come at different times, as with instantDoneSignal. Speed and signal mode stay at their
  // defaults for the test to change before it plays.
  ObjectSplineMoveStep& CartStep(engine::Transform& cart, engine::Spline& spline) {
    auto& step = Add<ObjectSplineMoveStep>("ride");
    step.target = &cart;
    step.spline = &spline;
    step.onArrived.AddListener([this] { ++arrivals; });
    return step;
  }
  int arrivals = 0;
};

TEST_F(ObjectSplineMoveTest, AnAddedFollowerCarriesTheObjectToTheEndWhereTheStepCompletes) {
  // The cart starts off the track and turned by 90 degrees, so both the jump onto the spline and
  // the untouched rotation can be seen in the checks below.
  engine::Transform& cart = Thing("cart", {5, 0, 0});
  cart.SetEulerAngles({0, 90, 0});
  engine::Spline& spline = Track(4);
  auto& step = CartStep(cart, spline);  // moveSpeed 2 unless authored
  // The step has no follower until its first play, which adds one to the target if the target has
  // none.
  EXPECT_EQ(step.TargetSplineFollower(), nullptr);
  PlayCounted(step);

  engine::SplineFollower* follower = cart.GetSceneObject().GetComponent<engine::SplineFollower>();
  ASSERT_NE(follower, nullptr);
  EXPECT_EQ(step.TargetSplineFollower(), follower);
  EXPECT_FALSE(follower->turnAlongTravel);
  EXPECT_TRUE(follower->fireTriggers);
  EXPECT_FLOAT_EQ(follower->followSpeed, 2.0f);
  ExpectNear(cart.GetPosition(), {0, 0, 0});  // placed on the spline at once

  // The ride takes 4 / 2 = 2 s. After 1.9 s the cart is near z = 3.8, past the trigger at z = 2
  // but short of the end, so the crossing is counted and the completion is not.
  Seconds(1.9);
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(halfwayCrossings, 1);
  Seconds(0.2);
  EXPECT_EQ(arrivals, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(callbacks, 1);
  ExpectNear(cart.GetPosition(), {0, 0, 4});
  ExpectNear(cart.GetEulerAngles(), {0, 90, 0}, 1e-3f);  // not turned along the travel
  // The follower stays on the object, stopped and without a spline.
  EXPECT_EQ(cart.GetSceneObject().GetComponent<engine::SplineFollower>(), follower);
  EXPECT_FALSE(follower->follow);
  EXPECT_EQ(follower->GetSpline(), nullptr);
}

TEST_F(ObjectSplineMoveTest, AnExistingFollowerKeepsItsSettingsAndTheSplineIsRebuiltFirst) {
  engine::Transform& cart = Thing("cart");
  auto& own = cart.GetSceneObject().AddComponent<engine::SplineFollower>();
  // Both settings are the opposite of what a follower added by the step gets, so a step that
  // configured an existing follower in the same way would be caught.
  own.turnAlongTravel = true;
  own.fireTriggers = false;
  engine::Spline& spline = Track(4);
  spline.GetLength();                              // built from the first points
  spline.points[1] = engine::Vec3(0.0f, 0.0f, 2);  // changed in place: needs a rebuild
  auto& step = CartStep(cart, spline);
  step.moveSpeed = 4;
  PlayCounted(step);
  EXPECT_EQ(step.TargetSplineFollower(), &own);
  EXPECT_TRUE(own.turnAlongTravel);
  EXPECT_FALSE(own.fireTriggers);
  EXPECT_EQ(cart.GetSceneObject().GetComponents<engine::SplineFollower>().size(), 1u);

  // Had the step kept the old length of 4, the ride would take 1 s and this wait would end before
  // the arrival.
  Seconds(0.6);  // 2 units at 4 per second
  EXPECT_EQ(ends, 1);
  // The cart did pass the halfway point at z = 1, but the follower's own fireTriggers = false kept
  // the trigger silent.
  EXPECT_EQ(halfwayCrossings, 0);
  ExpectNear(cart.GetPosition(), {0, 0, 2});
}

TEST_F(ObjectSplineMoveTest, WithInstantDoneSignalItCompletesAtOnceAndStillCallsOnArrivedOnce) {
  engine::Transform& cart = Thing("cart");
  auto& step = CartStep(cart, Track(4));
  step.instantDoneSignal = true;
  PlayCounted(step);
  // No time has passed since Play, so this completion comes from the call itself, while the cart
  // still has its 2 s ride ahead.
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(callbacks, 1);
  EXPECT_FALSE(step.IsPlaying());
  EXPECT_EQ(arrivals, 0);

  Seconds(2.5);
  EXPECT_EQ(arrivals, 1);
  EXPECT_EQ(ends, 1);  // the arrival does not complete it again
  EXPECT_EQ(callbacks, 1);
  ExpectNear(cart.GetPosition(), {0, 0, 4});
}

TEST_F(ObjectSplineMoveTest, APlayWhileMovingStartsOverAndArrivesOnce) {
  engine::Transform& cart = Thing("cart");
  auto& step = CartStep(cart, Track(4));
  PlayCounted(step);
  // After one second the cart is at about z = 2, half way, so the return to the origin below can
  // only come from the second play.
  Seconds(1.0);
  step.Play([this] { ++callbacks; });  // logs the already-playing warning
  ExpectNear(cart.GetPosition(), {0, 0, 0});
  // A full ride takes 2 s from the restart. Arrivals, ends and callbacks each stay at 1, so
  // nothing of the first play is left to finish on its own.
  Seconds(2.5);
  EXPECT_EQ(arrivals, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(callbacks, 1);
}

TEST_F(ObjectSplineMoveTest, MoveRunsThePlayWithoutANewCallback) {
  engine::Transform& cart = Thing("cart");
  auto& step = CartStep(cart, Track(4));
  // PlayCounted would call Play itself, so End is subscribed by hand and Move is the one call that
  // starts the ride.
  step.End.Subscribe([this] { ++ends; });
  step.Move();
  Seconds(2.5);
  EXPECT_EQ(arrivals, 1);
  EXPECT_EQ(ends, 1);
  ExpectNear(cart.GetPosition(), {0, 0, 4});
}

TEST_F(ObjectSplineMoveTest, AnAbortAtTheLevelEndTakesTheSplineAwayWithoutCallbacks) {
  engine::Transform& cart = Thing("cart");
  // This step is wired like the moving one but never played, so it has no follower. The level end
  // must leave it that way and not create one.
  auto& idle = CartStep(Thing("idle cart"), Track(4));
  auto& step = CartStep(cart, Track(4));
  PlayCounted(step);
  Seconds(1.0);
  handler->ReportLevelFinished(false, 0, 0, 0.5f);  // the step that never played: nothing
  EXPECT_EQ(idle.TargetSplineFollower(), nullptr);

  engine::SplineFollower* follower = step.TargetSplineFollower();
  ASSERT_NE(follower, nullptr);
  EXPECT_EQ(follower->GetSpline(), nullptr);
  EXPECT_FALSE(follower->follow);
  const engine::Vec3 abortedAt = cart.GetPosition();
  // Another user of the same follower takes it to an end: nothing of the aborted step runs.
  follower->SetSpline(&Track(1));
  // The abort switched follow off, so the new user has to switch it on again before the follower
  // moves.
  follower->follow = true;
  Seconds(3.0);
  EXPECT_EQ(arrivals, 0);
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(callbacks, 0);
  // The cart was aborted about 2 units along and the new track is 1 unit long, so a different
  // position proves that the follower really was used again and the zero counts above mean
  // something.
  EXPECT_NE(cart.GetPosition(), abortedAt);
}

TEST_F(ObjectSplineMoveTest, StoppingHaltsTheFollowerAndTheStepHearsNoLaterArrival) {
  engine::Transform& cart = Thing("cart");
  auto& step = CartStep(cart, Track(4));
  PlayCounted(step);
  Seconds(1.0);
  step.StopImmediately();
  engine::SplineFollower& follower = *step.TargetSplineFollower();
  // The stop both zeroes the speed and clears follow. Whoever uses this follower next has to set
  // both again.
  EXPECT_FLOAT_EQ(follower.followSpeed, 0.0f);
  EXPECT_FALSE(follower.follow);
  EXPECT_FALSE(step.IsPlaying());
  const engine::Vec3 stoppedAt = cart.GetPosition();
  Seconds(1.0);
  ExpectNear(cart.GetPosition(), stoppedAt);

  // About 2 units of the track were left, so 10 is more than enough to reach the end. Advance is
  // called directly, without waiting for the follower to move by itself.
  follower.Advance(10);  // someone else drives it to the end
  EXPECT_EQ(arrivals, 0);
  EXPECT_EQ(ends, 0);
}

// ---- LinearMove and LinearRotate --------------------------------------------------------------

class TimedObjectStepsTest : public ObjectStepsTest {
 protected:
  /// A BaseScenario that runs `step` when `trigger` fires.
  ScenarioEngine::BaseScenario& Runner(ScenarioEngine::AsyncScenarioStep& step,
                                       ScenarioEngine::ScenarioTrigger& trigger) {
    // The object stays inactive while the scenario is added and wired, and is activated last, so
    // the scenario first becomes active with its step and trigger already set.
    engine::SceneObject& object = Create("runner");
    object.SetActive(false);
    auto& scenario = object.AddComponent<ScenarioEngine::BaseScenario>();
    scenario.step = &step;
    scenario.triggers.emplace_back(&trigger);
    object.SetActive(true);
    return scenario;
  }
};

TEST_F(TimedObjectStepsTest, ALinearMoveEndsItsRunWithTheMove) {
  engine::Transform& lift = Thing("lift", {1, 0, 0});
  auto& step = Add<LinearMove>("lift up");
  step.target = &lift;
  step.targetPosition = {1, 5, 0};
  step.time = 1.0f;
  // These steps hand back a task, so the tests read its state where the others count End events.
  engine::Task run = step.Play();
  Seconds(0.9);
  EXPECT_FALSE(run.IsDone());
  Seconds(0.2);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  ExpectNear(lift.GetPosition(), {1, 5, 0});
}

TEST_F(TimedObjectStepsTest, ALoopingLinearMoveGoesBackAndForthUntilStoppedWhichKillsIt) {
  engine::Transform& lift = Thing("lift");
  auto& step = Add<LinearMove>("shuttle");
  step.target = &lift;
  step.targetPosition = {0, 2, 0};
  step.time = 1.0f;
  step.loop = true;
  auto& trigger = Add<ScenarioEngine::ScenarioTrigger>("go");
  auto& runner = Runner(step, trigger);
  // Taken before the trigger fires, so the difference counts the tween of this step and nothing
  // that ran earlier.
  const int tweensBefore = engine::tween::ActiveTweenCount();
  trigger.ManualTrigger();
  EXPECT_EQ(engine::tween::ActiveTweenCount(), tweensBefore + 1);

  // One leg lasts 1 s. The checks fall at 1.0 s near y = 2, at 1.95 s almost back at 0 and at 2.95
  // s almost out again, with margins wide enough for whole frames.
  Seconds(1.0);
  EXPECT_NEAR(lift.GetPosition().y, 2.0f, 0.05f);
  Seconds(0.95);  // on the way back
  EXPECT_LT(lift.GetPosition().y, 0.3f);
  Seconds(1.0);  // out again
  EXPECT_GT(lift.GetPosition().y, 1.7f);
  // Three legs have nearly passed and the run is still open: a looping move does not end by
  // itself, so the scenario waits until the step is stopped.
  EXPECT_TRUE(runner.IsPlaying());

  step.StopImmediately();
  EXPECT_EQ(engine::tween::ActiveTweenCount(), tweensBefore);
  EXPECT_FALSE(runner.IsPlaying());  // the killed move ended the run
  const engine::Vec3 stoppedAt = lift.GetPosition();
  Seconds(0.5);
  ExpectNear(lift.GetPosition(), stoppedAt);
}

TEST_F(TimedObjectStepsTest, ALinearRotateTurnsBeyondAFullTurnByItsAngles) {
  engine::Transform& wheel = Thing("wheel");
  auto& step = Add<LinearRotate>("spin");
  step.target = &wheel;
  step.targetAngles = {0, 720, 0};
  step.time = 1.0f;
  engine::Task run = step.Play();
  // Two full turns, not the shortest way (which is no turn at all): with the default out-quad
  // easing the wheel has turned about 540 degrees halfway, so it faces backwards.
  Seconds(0.5);
  // 540 degrees is one full turn plus 180, which puts Forward at z = -1. The limit of -0.9 allows
  // about 25 degrees of error from frame timing.
  EXPECT_LT(wheel.Forward().z, -0.9f);
  Seconds(0.6);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  // The wheel faces +Z here as it did at the start, so this check alone would also pass for a
  // wheel that never turned. The one at half time proves the turning.
  ExpectNear(wheel.Forward(), {0, 0, 1}, 1e-3f);
}

TEST_F(TimedObjectStepsTest, AStepWithoutATargetFailsItsRunAndTheRunnerLogsIt) {
  auto& step = Add<LinearMove>("no target");
  auto& trigger = Add<ScenarioEngine::ScenarioTrigger>("go");
  Runner(step, trigger);
  // The step is started through the runner and not by Play, because it is the runner that turns
  // the failed run into a logged error.
  trigger.ManualTrigger();
  EXPECT_EQ(Errors(), std::vector<std::string>{"Dereferenced an empty Ref"});
  Frames(1);
}

// ---- TweenRunStep -----------------------------------------------------------------------------

TEST_F(ObjectStepsTest, ATweenRunPlaysFreshTweensSideBySideAndCompletesWithTheLongest) {
  engine::Transform& lamp = Thing("lamp");
  engine::Transform& sign = Thing("sign");
  // The trailing auto& makes the lambda return a reference to the component in the scene. A plain
  // auto would deduce a value and try to copy the component.
  auto makeAnimation = [this](engine::Transform & t, float duration) -> auto& {
    auto& a = Add<engine::tween::TweenAnimation>("anim");
    // With autoPlay off, the movement measured below comes from the step alone.
    a.autoPlay = false;
    a.target = &t.GetSceneObject();
    a.kind = engine::tween::TweenAnimationKind::Move;
    a.endValue = {0, 1, 0};
    a.duration = duration;
    return a;
  };
  auto& shortOne = makeAnimation(lamp, 0.5f);
  auto& longOne = makeAnimation(sign, 1.0f);
  auto* gone = &Add<engine::tween::TweenAnimation>("gone");
  auto& step = Add<TweenRunStep>("show");
  step.tweens = {&shortOne, nullptr, &longOne, gone};
  // Destroyed after it was put in the list, so the step meets a dead entry as well as the plain
  // null, and has to pass over both.
  Eng().DestroyImmediate(gone);
  PlayCounted(step);

  Seconds(0.6);
  ExpectNear(lamp.GetPosition(), {0, 1, 0});
  EXPECT_LT(sign.GetPosition().y, 1.0f);
  EXPECT_EQ(ends, 0);
  // At 1.1 s both are done, since they start together and the longer takes 1.0 s. Played one after
  // the other they would need 1.5 s and this completion would not be there yet.
  Seconds(0.5);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(callbacks, 1);
  ExpectNear(sign.GetPosition(), {0, 1, 0});
  // The components' own tweens were not used.
  EXPECT_FALSE(shortOne.GetTween().IsSet());
  EXPECT_FALSE(longOne.GetTween().IsSet());
}

TEST_F(ObjectStepsTest, StoppingATweenRunKillsItsSequence) {
  engine::Transform& lamp = Thing("lamp");
  auto& a = Add<engine::tween::TweenAnimation>("anim");
  a.autoPlay = false;
  a.target = &lamp.GetSceneObject();
  a.kind = engine::tween::TweenAnimationKind::Move;
  a.endValue = {0, 1, 0};
  auto& step = Add<TweenRunStep>("show");
  step.tweens = {&a};
  PlayCounted(step);
  Seconds(0.5);
  step.StopImmediately();
  const engine::Vec3 stoppedAt = lamp.GetPosition();
  Seconds(1.0);
  EXPECT_EQ(ends, 0);
  ExpectNear(lamp.GetPosition(), stoppedAt);
}

TEST_F(ObjectStepsTest, ATweenRunWithNothingToPlayCompletesAtTheNextTweenUpdate) {
  auto& step = Add<TweenRunStep>("nothing");
  PlayCounted(step);
  // Even an empty run does not complete inside Play. A caller can rely on Play returning first,
  // with the completion coming from the tween update of the next frame.
  EXPECT_EQ(ends, 0);
  Frames(1);
  EXPECT_EQ(ends, 1);
}

// ---- EnableComponentsStep and RunMethodStep ---------------------------------------------------

TEST_F(ObjectStepsTest, EnableComponentsSetsEveryLiveTargetAndCompletesAtOnce) {
  for (const bool value : {false, true}) {
    SCOPED_TRACE(value);
    auto& a = Add<engine::tween::TweenAnimation>("a");
    auto& b = Add<engine::tween::TweenAnimation>("b");
    // Both components start with the opposite of the wanted value, so a step that did nothing
    // would fail for false as well as for true.
    a.SetEnabled(!value);
    b.SetEnabled(!value);
    auto* gone = &Add<engine::tween::TweenAnimation>("gone");
    auto& step = Add<EnableComponentsStep>("switch");
    step.enabledValue = value;
    // The null and the destroyed entry stand before b, so b changes only if the step goes on past
    // them.
    step.targets = {&a, nullptr, gone, &b};
    Eng().DestroyImmediate(gone);
    // The counter belongs to the fixture and outlives one round of the loop, so it is reset. The
    // step is new in each round and has a single End subscription.
    ends = 0;
    PlayCounted(step);
    EXPECT_EQ(a.IsEnabled(), value);
    EXPECT_EQ(b.IsEnabled(), value);
    EXPECT_EQ(ends, 1);
  }
  EXPECT_TRUE(Add<EnableComponentsStep>("default").enabledValue);
}

TEST_F(ObjectStepsTest, RunMethodCallsItsListenersInOrderThenCompletes) {
  auto& step = Add<RunMethodStep>("run");
  PlayCounted(step);  // no listeners
  EXPECT_EQ(ends, 1);

  auto& manual = Add<ManualStep>("Door");
  step.action.entries.push_back({&manual, "Complete", {}});
  // The manual step has to be playing when the action calls Complete on it, since this callback is
  // what writes the first journal line.
  manual.Play([] { Journal().push_back("door done"); });
  step.action.AddListener([] { Journal().push_back("listener"); });
  Journal().clear();
  step.Play([] { Journal().push_back("run done"); });
  // The named entries run before the listeners added in code, and the step completes after both,
  // so its callback can count on their work being done.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"door done", "listener", "run done"}));
}

TEST_F(ObjectStepsTest, RunMethodReachesOnlyRegisteredMethodsAndCompletesAll) {
  auto& target = Add<ManualStep>("Door");
  auto& step = Add<RunMethodStep>("run");
  // "Rerun" is a public member of the test step but is not registered as callable.
  step.action.entries.push_back({&target, "Rerun", {}});
  PlayCounted(step);
  EXPECT_EQ(target.plays, 0);
  // The unregistered method is reported and skipped. It does not fail the step, so a scenario
  // would still move on.
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(Errors(),
            std::vector<std::string>{"Callback method 'Rerun' is not registered on Door"});
}

}  // namespace
}  // namespace scenario_test
