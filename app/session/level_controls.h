#pragma once
// LevelControls: what the development overlay's game panel shows and does in the game's scene.
// It names the scenario steps that are playing, tells whether a level is in play (a level's
// scenario runs and neither end screen shows), and ends that level at once through the game's
// own level-end path: a win fires the level's own win step (its authored reward), a loss is
// reported to the level completion handler as the player's death reports it. Either way the
// game loop shows its end screen, sends "level_finish" and runs the level-end hooks, and closing
// the screen pays, advances and reloads as after a level played out.

#include <string>
#include <vector>

#include "engine/core/scene.h"

namespace app {

class LevelControls {
 public:
  /// The playing scenario steps, outermost first: "<hierarchy path> (<registered type>)".
  static std::vector<std::string> PlayingSteps(const engine::Scene& scene);
  /// Whether a level is being played and may be ended.
  static bool LevelInPlay(const engine::Scene& scene);
  /// Ends the level in play with a win or a loss; false (and nothing done) when none is.
  static bool EndLevel(const engine::Scene& scene, bool win);

  /// Whether the overlay's "Win level" and "Lose level" can act now, and when they cannot, the
  /// reason the overlay shows under them.
  struct EndButtons {
    bool enabled = false;
    std::string reason;
  };
  /// `logged`: the run is recorded or transcribed, which a level ended by hand would break (a
  /// replay could not do it again).
  static EndButtons EndButtonsNow(const engine::Scene& scene, bool logged);
};

}  // namespace app
