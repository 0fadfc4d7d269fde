// Spline followers: speed in world units, both directions, end events, wrap modes, restart,
// triggers fired once per pass, and followers and triggers authored in a scene file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"
#include "engine/spline/spline.h"
#include "engine/spline/spline_follower.h"
#include "tests/support/engine_test.h"

namespace spline_follower_test {

using engine::SplineDirection;
using engine::SplineTriggerDirection;
using engine::Vec3;
using testing::ElementsAre;

// Compares by distance, so the tolerance is in world units for positions. For unit directions it
// is roughly the angle in radians.
MATCHER_P2(Near3, expected, tolerance, "") {
  return glm::length(arg - expected) <= tolerance;
}

/// Counts authored calls; registered so that callback lists in content can reach it.
class TriggerCounter : public engine::Behaviour {
 public:
  int hits = 0;
  void Hit() { ++hits; }
};

// The registry is global and outlives a single test, while the fixture calls this for each one;
// the once flag keeps the type from being registered twice. Scene text finds the class and its
// method by the two strings given here.
void RegisterCounter() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto& reg = engine::TypeRegistry::Global();
    reg.SetModule("Tests");
    reg.Component<TriggerCounter>("Tests.TriggerCounter")
        .Base<engine::Behaviour>()
        .Method("Hit", &TriggerCounter::Hit);
  });
}

// Sets up a follower moving at 5 units per second along a path of length 10, so percent p lies at
// z = 10p and a full run takes 2 seconds. End events and triggers write to one shared journal,
// which lets tests check their order relative to each other and not just their number.
class SplineFollowerTest : public testing_support::EngineTest {
 protected:
  SplineFollowerTest() {
    // A straight spline 10 units long along +Z with unevenly spaced points.
    spline_ = &Create("path").AddComponent<engine::Spline>();
    spline_->SetPoints({{0, 0, 0}, {0, 0, 1}, {0, 0, 6}, {0, 0, 10}});
    // Copying a callback list keeps only its authored entries, so the list must not reallocate
    // under the listeners that the tests add from code.
    spline_->triggers.reserve(8);
    follower_ = &Create("rider").AddComponent<engine::SplineFollower>();
    follower_->followSpeed = 5.0f;
    follower_->SetSpline(spline_);
    follower_->EndReached.Subscribe([this] { journal_.push_back("end"); });
    follower_->BeginReached.Subscribe([this] { journal_.push_back("begin"); });
  }

  /// Adds a trigger that writes its name to the journal when it fires.
  void AddTrigger(const std::string& name, float percent,
                  SplineTriggerDirection direction = SplineTriggerDirection::Both) {
    engine::SplineTrigger trigger;
    trigger.name = name;
    trigger.percent = percent;
    trigger.direction = direction;
    spline_->triggers.push_back(trigger);
    // The listener goes on the element in the list; added to the local trigger, it would be lost
    // in the copy made by push_back. Tests that need a second listener, like the one that restarts
    // the follower, must also add it after this call.
    spline_->triggers.back().onCross.AddListener([this, name] { journal_.push_back(name); });
  }

  Vec3 Position() const { return follower_->GetTransform().GetPosition(); }

  // The components belong to the objects created in the constructor; these pointers only borrow
  // them.
  engine::Spline* spline_ = nullptr;
  engine::SplineFollower* follower_ = nullptr;
  std::vector<std::string> journal_;
};

TEST_F(SplineFollowerTest, TravelsAtItsSpeedInWorldUnitsAndFacesTheWayItGoes) {
  EXPECT_THAT(Position(), Near3(Vec3(0, 0, 0), 1e-4f));  // placed at startPercent at once
  // 60 frames are one second here, so the follower covers 5 units.
  Frames(60);
  EXPECT_THAT(Position(), Near3(Vec3(0, 0, 5), 0.01f));
  EXPECT_NEAR(follower_->GetPercent(), 0.5f, 1e-3f);
  EXPECT_THAT(follower_->GetTransform().Forward(), Near3(Vec3(0, 0, 1), 1e-4f));

  follower_->direction = SplineDirection::Backward;
  // 24 frames are 0.4 seconds: 2 units back, from z = 5 to z = 3.
  Frames(24);
  EXPECT_THAT(Position(), Near3(Vec3(0, 0, 3), 0.01f));
  EXPECT_THAT(follower_->GetTransform().Forward(), Near3(Vec3(0, 0, -1), 1e-4f));

  follower_->followSpeed = 2.5f;
  follower_->turnAlongTravel = false;
  // The identity rotation faces +Z while travel goes on toward -Z. It must survive the next
  // frames, in which 0.4 seconds at speed 2.5 take the follower from z = 3 to z = 2.
  follower_->GetTransform().SetRotation(engine::Quat(1, 0, 0, 0));
  Frames(24);
  EXPECT_THAT(Position(), Near3(Vec3(0, 0, 2), 0.01f));
  EXPECT_THAT(follower_->GetTransform().Forward(), Near3(Vec3(0, 0, 1), 1e-4f));

  follower_->follow = false;
  Seconds(1.0);
  EXPECT_THAT(Position(), Near3(Vec3(0, 0, 2), 0.01f));
}

TEST_F(SplineFollowerTest, RaisesTheEventOfTheEndItArrivesAtOncePerArrival) {
  struct Case {
    SplineDirection direction;
    float restartAt;
    double secondsBefore;  // just before arrival: nothing raised yet
    std::vector<std::string> expected;
    float finalPercent;
  };
  // Each wait stops 0.1 seconds short of arrival. From 0.3 backward there are 3 units to go, which
  // take 0.6 seconds, so the check comes at 0.5. The third row starts at the far end but moves
  // away from it, and must not raise "end".
  const std::vector<Case> cases = {
      {SplineDirection::Forward, 0.0f, 1.9, {"end"}, 1.0f},
      {SplineDirection::Forward, 0.5f, 0.9, {"end"}, 1.0f},
      {SplineDirection::Backward, 1.0f, 1.9, {"begin"}, 0.0f},
      {SplineDirection::Backward, 0.3f, 0.5, {"begin"}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "restart at " << c.restartAt);
    journal_.clear();
    follower_->direction = c.direction;
    // Restart also arms the event again; without it the follower would go on from where the
    // previous row left it.
    follower_->Restart(c.restartAt);
    Seconds(c.secondsBefore);
    EXPECT_TRUE(journal_.empty());
    Seconds(3.0);  // arrives, then waits at the end for many frames
    EXPECT_EQ(journal_, c.expected);
    EXPECT_FLOAT_EQ(follower_->GetPercent(), c.finalPercent);
  }
}

TEST_F(SplineFollowerTest, RestartAtTheEndRaisesAtTheNextUpdateEvenWithoutSpeed) {
  // A rider projected onto the very end of its path must still learn that it has arrived.
  follower_->followSpeed = 0.0f;
  follower_->Restart(1.0f);
  EXPECT_THAT(Position(), Near3(Vec3(0, 0, 10), 1e-3f));
  // Restart itself raises nothing; the event waits for the next update, so the caller's own code
  // finishes before any handler runs.
  EXPECT_TRUE(journal_.empty());
  Frames(1);
  EXPECT_THAT(journal_, ElementsAre("end"));
  Frames(10);
  EXPECT_THAT(journal_, ElementsAre("end"));
  // A restart to the same percent counts as a new arrival, though the follower has not moved.
  follower_->Restart(1.0f);
  Frames(1);
  EXPECT_THAT(journal_, ElementsAre("end", "end"));
}

TEST_F(SplineFollowerTest, RestartPlacesAtOnceAndMovesOnFromThere) {
  follower_->Restart(0.7f);
  EXPECT_THAT(Position(), Near3(Vec3(0, 0, 7), 1e-3f));
  // 12 frames are 0.2 seconds, or 1 unit.
  Frames(12);
  EXPECT_THAT(Position(), Near3(Vec3(0, 0, 8), 0.01f));
  // Out-of-range percents clamp on an open spline.
  follower_->Restart(-3.0f);
  EXPECT_FLOAT_EQ(follower_->GetPercent(), 0.0f);
}

TEST_F(SplineFollowerTest, WrapModesLoopOrTurnBackAtTheEnds) {
  follower_->followSpeed = 10.0f;
  follower_->wrapMode = engine::SplineWrapMode::Loop;
  // Advance takes a distance, not a time, so followSpeed plays no part. 25 units are two and a
  // half laps: two passes of the end, then percent 0.5. Wrapping to the start does not raise
  // "begin".
  follower_->Advance(25.0f);
  EXPECT_THAT(journal_, ElementsAre("end", "end"));
  EXPECT_NEAR(follower_->GetPercent(), 0.5f, 1e-4f);

  journal_.clear();
  follower_->wrapMode = engine::SplineWrapMode::PingPong;
  follower_->Restart(0.0f);
  // 10 units to the end, then 5 back. The turn is written to the follower's own direction field,
  // which code that reads or sets it must expect.
  follower_->Advance(15.0f);
  EXPECT_THAT(journal_, ElementsAre("end"));
  EXPECT_NEAR(follower_->GetPercent(), 0.5f, 1e-4f);
  EXPECT_EQ(follower_->direction, SplineDirection::Backward);
  EXPECT_THAT(follower_->GetTransform().Forward(), Near3(Vec3(0, 0, -1), 1e-4f));
  // 5 units to the start, a turn, and 5 forward again.
  follower_->Advance(10.0f);
  EXPECT_THAT(journal_, ElementsAre("end", "begin"));
  EXPECT_EQ(follower_->direction, SplineDirection::Forward);
}

TEST_F(SplineFollowerTest, TriggersFireOnlyInTheirDirection) {
  struct Case {
    SplineTriggerDirection trigger;
    SplineDirection travel;
    int fires;
  };
  const std::vector<Case> cases = {
      {SplineTriggerDirection::Forward, SplineDirection::Forward, 1},
      {SplineTriggerDirection::Forward, SplineDirection::Backward, 0},
      {SplineTriggerDirection::Backward, SplineDirection::Forward, 0},
      {SplineTriggerDirection::Backward, SplineDirection::Backward, 1},
      {SplineTriggerDirection::Both, SplineDirection::Forward, 1},
      {SplineTriggerDirection::Both, SplineDirection::Backward, 1},
  };
  follower_->fireTriggers = true;
  for (const Case& c : cases) {
    // clear keeps the vector's capacity, so the constructor's reserve still holds for the triggers
    // added next.
    spline_->triggers.clear();
    AddTrigger("t", 0.5f, c.trigger);
    journal_.clear();
    follower_->direction = c.travel;
    // 1.2 seconds cover 6 units: from z = 1 to 7, or from 9 to 3. Either way the middle is crossed
    // once and no end is reached.
    follower_->Restart(c.travel == SplineDirection::Forward ? 0.1f : 0.9f);
    Seconds(1.2);  // crosses the middle over many frames
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "t"), c.fires)
        << "trigger " << static_cast<int>(c.trigger) << " travel " << static_cast<int>(c.travel);
  }
}

TEST_F(SplineFollowerTest, TriggersFireOncePerPassAndAgainOnTheWayBack) {
  follower_->fireTriggers = true;
  // Advance works with follow switched off; that flag stops just the movement made by the frame
  // updates.
  follower_->follow = false;
  AddTrigger("both", 0.5f);
  AddTrigger("out", 0.5f, SplineTriggerDirection::Forward);
  follower_->Advance(spline_->GetLength() * 0.5f);  // lands exactly on the triggers: passed
  EXPECT_THAT(journal_, ElementsAre("both", "out"));
  follower_->Advance(0.0f);  // standing on them is no new pass
  // Moves off the triggers from z = 5 to 7. They fired on arrival, so leaving them in the same
  // direction must not fire them again.
  follower_->Advance(2.0f);
  EXPECT_THAT(journal_, ElementsAre("both", "out"));

  // A negative distance travels against the direction field, and triggers judge by the actual
  // movement: "out" stays silent although direction is still Forward.
  follower_->Advance(-4.0f);  // back over them: only the two-way trigger
  EXPECT_THAT(journal_, ElementsAre("both", "out", "both"));

  // Every lap of a loop is a new pass; the trigger at the very start of a run is behind it.
  journal_.clear();
  spline_->triggers.clear();
  AddTrigger("start", 0.0f);
  AddTrigger("mid", 0.5f);
  follower_->wrapMode = engine::SplineWrapMode::Loop;
  follower_->Restart(0.0f);
  // Two laps and 4 units. The trigger at 0 is silent when the run begins but fires each time the
  // loop wraps, after the "end" of the lap just finished. The run stops at z = 4, before a third
  // "mid".
  follower_->Advance(24.0f);
  EXPECT_THAT(journal_, ElementsAre("mid", "end", "start", "mid", "end", "start"));
}

TEST_F(SplineFollowerTest, TriggersOfOneUpdateFireInTravelOrderBeforeTheEnd) {
  follower_->fireTriggers = true;
  AddTrigger("late", 0.8f);
  AddTrigger("early", 0.2f);
  // The triggers were added in reverse, so list order would give "late" first. The 12 units go
  // past the end, and the surplus 2 are dropped by clamping.
  follower_->Advance(12.0f);
  EXPECT_THAT(journal_, ElementsAre("early", "late", "end"));
  journal_.clear();
  // The way back starts at z = 10, so "late" at 8 comes before "early" at 2. Arriving at the start
  // raises "begin" even though the direction field still says Forward.
  follower_->Advance(-12.0f);
  EXPECT_THAT(journal_, ElementsAre("late", "early", "begin"));

  // Without fireTriggers the same pass fires nothing but the end event.
  journal_.clear();
  follower_->fireTriggers = false;
  follower_->Advance(12.0f);
  EXPECT_THAT(journal_, ElementsAre("end"));
}

TEST_F(SplineFollowerTest, ATriggerThatRestartsTheFollowerEndsThePass) {
  follower_->fireTriggers = true;
  AddTrigger("first", 0.2f);
  AddTrigger("second", 0.4f);
  // Runs after the journal's listener, inside the Advance below. The pass must then drop its
  // remaining 3 units: carried on from z = 2 they would fire "second", and from z = 9 they would
  // reach the end.
  spline_->triggers[0].onCross.AddListener([this] { follower_->Restart(0.9f); });
  follower_->Advance(5.0f);
  EXPECT_THAT(journal_, ElementsAre("first"));
  EXPECT_FLOAT_EQ(follower_->GetPercent(), 0.9f);
  EXPECT_THAT(Position(), Near3(Vec3(0, 0, 9), 1e-3f));
}

TEST_F(SplineFollowerTest, AnEndHandlerMayDropTheSpline) {
  follower_->EndReached.Subscribe([this] {
    follower_->follow = false;
    // The handler takes the spline away while the follower is still in the update that raised the
    // event, so that update must not use the spline afterwards.
    follower_->SetSpline(nullptr);
  });
  Seconds(3.0);
  EXPECT_THAT(journal_, ElementsAre("end"));
  EXPECT_EQ(follower_->GetSpline(), nullptr);
  EXPECT_THAT(Position(), Near3(Vec3(0, 0, 10), 1e-3f));
  // Without a spline nothing moves and nothing is raised.
  follower_->follow = true;
  Seconds(1.0);
  EXPECT_THAT(journal_, ElementsAre("end"));
}

TEST_F(SplineFollowerTest, PicksUpASplineSetInItsFieldAndFollowsRebuilds) {
  auto& other = Create("other").AddComponent<engine::Spline>();
  other.SetPoints({{5, 0, 0}, {15, 0, 0}});
  follower_->startPercent = 0.5f;
  // Writes the field directly instead of calling SetSpline; the follower notices at its next
  // update. It then starts at startPercent, x = 10, and moves on within the same frame by 5 units
  // per second times one frame.
  follower_->spline = engine::Ref<engine::Spline>(&other);
  Frames(1);
  EXPECT_NEAR(Position().x, 10.0f + 5.0f * kFrame, 1e-3f);
  EXPECT_THAT(follower_->GetTransform().Forward(), Near3(Vec3(1, 0, 0), 1e-4f));

  // With following off, only the rebuild can move the follower from here on.
  follower_->follow = false;
  const float percent = follower_->GetPercent();
  other.points[1] = {25, 0, 0};
  // Nothing runs between this call and the checks, so the follower must be placed again by the
  // rebuild itself. The percent is kept, not the position: about 0.508 of a length grown from 10
  // to 20 puts it near x = 15.17.
  other.Rebuild();
  EXPECT_FLOAT_EQ(follower_->GetPercent(), percent);
  EXPECT_NEAR(Position().x, 5.0f + 20.0f * percent, 1e-3f);

  // The old spline no longer moves it.
  spline_->Rebuild();
  // A listener left on the old spline would have pulled the follower back to x = 0.
  EXPECT_NEAR(Position().x, 5.0f + 20.0f * percent, 1e-3f);
}

class AuthoredSplineTest : public testing_support::EngineTest {
 protected:
  // The type must be registered before the scene is loaded, since the scene names it as a string.
  AuthoredSplineTest() { RegisterCounter(); }
};

TEST_F(AuthoredSplineTest, ScenesAuthorSplinesTriggersAndFollowers) {
  // The path is 8 units long and raised by 1 through its transform. The rider starts at the far
  // end and goes backward at 4 units per second, so it passes "slow" after 1 second and arrives at
  // the start after 2. Both triggers call the same counter, so a wrongly fired "ignored" would
  // show as a second hit.
  const std::string scene = R"({"name": "Rail", "objects": [
    {"name": "Counter", "components": [{"type": "Tests.TriggerCounter", "id": "counter"}]},
    {"name": "Path", "id": "path", "transform": {"position": [0, 1, 0]},
     "components": [{"type": "Engine.Spline", "id": "spline", "fields": {
       "points": [[0, 0, 0], [0, 0, 4], [0, 0, 8]], "closed": false, "samplesPerSegment": 8,
       "triggers": [
         {"name": "slow", "percent": 0.5, "direction": "Backward",
          "onCross": [{"target": {"ref": "counter"}, "method": "Hit"}]},
         {"name": "ignored", "percent": 0.25, "direction": "Forward",
          "onCross": [{"target": {"ref": "counter"}, "method": "Hit"}]}]}}]},
    {"name": "Rider", "components": [{"type": "Engine.SplineFollower", "fields": {
       "spline": {"ref": "spline"}, "followSpeed": 4, "direction": "Backward",
       "startPercent": 1, "fireTriggers": true, "turnAlongTravel": false,
       "wrapMode": "Clamp"}}]}]})";
  Eng().GetSystem<engine::AssetLibrary>().LoadSceneText(scene, "rail.json", ActiveScene());
  auto* counter = ActiveScene().FindObject("Counter")->GetComponent<TriggerCounter>();
  auto* rider = ActiveScene().FindObject("Rider")->GetComponent<engine::SplineFollower>();
  ASSERT_NE(rider, nullptr);
  int begins = 0;
  rider->BeginReached.Subscribe([&] { ++begins; });
  Frames(1);
  // The first frame both places the rider at z = 8 and moves it by one frame's travel.
  EXPECT_NEAR(rider->GetTransform().GetPosition().z, 8.0f - 4.0f * kFrame, 1e-3f);
  EXPECT_NEAR(rider->GetTransform().GetPosition().y, 1.0f, 1e-5f);
  Seconds(3.0);
  EXPECT_EQ(counter->hits, 1);  // the backward trigger only
  EXPECT_EQ(begins, 1);
  // Catches problems in the scene that were merely logged, which the other checks could miss.
  EXPECT_TRUE(Errors().empty());
}

}  // namespace spline_follower_test
