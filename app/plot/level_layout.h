#pragma once
// LevelLayout: what a top-down plot of a level shows, read from a spawned level: the splines the
// player's character runs and jumps along (and the others: rails of riders, moving set pieces),
// enemies and props by kind with their sight cones and boss phases, the virtual cameras with what
// they look at, and which of them the scenario cuts to, in scenario order.

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"

namespace app {

struct LevelLayout {
  enum class PathKind { Player, Jump, Other };
  struct Path {
    std::string name;  // hierarchy path of the spline's object
    PathKind kind = PathKind::Other;
    /// The spline sampled from start to end.
    std::vector<engine::Vec3> points;
    /// Its place among the player's moves and jumps in scenario order, from 1; 0 for others.
    int order = 0;
  };
  struct Marker {
    /// "enemy", "rider", "boss", "prop", "barrel", "switch prop", "player".
    std::string kind;
    std::string name;  // hierarchy path
    engine::Vec3 position{0.0f};
    engine::Vec3 forward{0.0f, 0.0f, 1.0f};
    /// Half-angle of the sight cone in degrees; 0 when the marker has none.
    float sightAngle = 0;
    /// A boss's phases: the points of each.
    std::vector<int> phases;
  };
  struct Camera {
    std::string name;
    engine::Vec3 position{0.0f};
    engine::Vec3 forward{0.0f, 0.0f, 1.0f};
    /// Where it looks (its own look-at, or the one the cut to it gives), when it has one.
    bool hasLookAt = false;
    engine::Vec3 lookAt{0.0f};
    /// Its places among the scenario's camera cuts, from 1 (empty: never cut to).
    std::vector<int> cuts;
  };

  std::string name;
  std::vector<Path> paths;
  std::vector<Marker> markers;
  std::vector<Camera> cameras;
};

/// Reads the layout of the spawned level under `root`; `player`, when given, is the player's
/// character, marked where it stands.
LevelLayout ReadLevelLayout(const engine::SceneObject& root, const engine::SceneObject* player);

}  // namespace app
