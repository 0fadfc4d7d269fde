#pragma once
// The approach of the spline steps: before the player's follower takes over, the player is
// tweened onto the point of the step's spline nearest to it, so a run along a spline never starts
// with a jump.

#include <functional>

#include "engine/core/object.h"
#include "engine/spline/spline.h"
#include "engine/tween/tween.h"
#include "game/player/player_character.h"
#include "game/player/player_movement_state.h"

namespace CustomScenarioSteps {

/// The two tweens of an approach.
struct SplineApproach {
  engine::tween::Tween rotation;
  engine::tween::Tween position;
};

/// The player's follower; null when there is no player or it has no follower. The steps' end,
/// abort, stop and hit paths run from events that other listeners share, so they skip what is
/// missing instead of throwing out of the dispatch.
engine::SplineFollower* PlayerFollower(const engine::Ref<PlayerCharacter>& actor);

/// Gives the player's projector `spline` and projects the player onto it, stops the player's
/// follower and takes its spline away, writes `movement` to "Movement", and tweens the player's
/// rotation (default easing) and position (linear) onto the projected point, both over
/// distance / `moveSpeed` seconds (no time at all when the player is already there, so both
/// complete at the next tween update). When the position tween completes, `onArrived` gets the
/// projected percent. Both tweens die silently with `owner` (the step).
SplineApproach ApproachSpline(PlayerCharacter& actor, engine::Spline* spline, float moveSpeed,
                              PlayerMovementState movement, const engine::Object& owner,
                              std::function<void(float percent)> onArrived);

}  // namespace CustomScenarioSteps
