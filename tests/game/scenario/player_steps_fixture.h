#pragma once
// PlayerStepsTest: the scenario fixture with a player's character built in code (see
// tests/support/player_rig.h) and bound, so that steps made afterwards receive it at wake-up,
// and functions that play a step counting its completions and run frames until something happens.

#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/spline/spline.h"
#include "game/player/player_movement_state.h"
#include "game/scenario/scenario_step.h"
#include "tests/game/scenario/scenario_fixture.h"
#include "tests/support/player_rig.h"

namespace scenario_test {

class PlayerStepsTest : public ScenarioTest {
 protected:
  ~PlayerStepsTest() override { engine_.reset(); }

  /// Builds the player at `position`; its first frame has not run yet.
  testing_support::PlayerRig& Rig(const engine::Vec3& position = engine::Vec3(0.0f)) {
    rig = testing_support::BuildPlayerRig(Eng(), {.position = position});
    return rig;
  }
  /// A straight spline along +Z from the origin, 10 units long.
  engine::Spline& Path() { return testing_support::StraightSpline(Eng(), {0, 0, 0}, {0, 0, 10}); }

  /// Plays `step` with a callback that counts into `completions`.
  void PlayCounting(ScenarioEngine::ScenarioStep& step) {
    step.Play([this] { ++completions; });
  }

  int Movement() const { return rig.body->GetInteger(kMovementParameter); }
  engine::Vec3 PlayerPosition() const { return rig.player->GetTransform().GetPosition(); }
  double RealNow() { return Eng().GetClock().realTime; }
  /// Runs frames until `done` holds, for at most `limit` real seconds; returns the real seconds
  /// that passed.
  double RunUntil(const std::function<bool()>& done, double limit = 30.0) {
    const double start = RealNow();
    while (!done() && RealNow() - start < limit) Frames(1);
    return RealNow() - start;
  }
  /// Runs frames until `seconds` of real time have passed since `since`.
  void RunUntilReal(double since, double seconds) {
    while (RealNow() - since < seconds - 1e-9) Frames(1);
  }
  bool Attached() const { return rig.follower->GetSpline() != nullptr; }

  testing_support::PlayerRig rig;
  int completions = 0;
};

}  // namespace scenario_test
