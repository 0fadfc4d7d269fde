#pragma once
// LevelSvg: draws a LevelLayout as a top-down SVG picture: +X to the right, +Z (forward) up, one
// scale for both axes, fitted to the drawing area; a legend beside it and the level's name above.
// A run's shots and hits can be laid over it.
//
// Every shape carries its kind as its class and, for things of the level, its hierarchy path as
// data-name; markers are groups placed with translate(x y), so tools (and tests) can find them.

#include <string>
#include <vector>

#include "app/plot/level_layout.h"

namespace app {

/// What a run did to one target of the level.
struct RunMark {
  std::string target;  // hierarchy path
  engine::Vec3 position{0.0f};
  int shots = 0;
  int hits = 0;
};

/// A run laid over the level: its marks, and what could not be placed on it.
struct RunOverlay {
  std::vector<RunMark> marks;
  /// Shots and hits whose targets this level does not hold (another level's, or gone).
  int unplaced = 0;
  /// Shots into nothing.
  int intoNothing = 0;
};

/// The SVG document. `title` heads the picture; `run` may be null.
std::string LevelSvg(const LevelLayout& layout, const std::string& title, const RunOverlay* run);

/// Pixels per world unit and the drawing's origin: a world point (x, z) lands at
/// (left + (x - minX) * scale, top + (maxZ - z) * scale).
struct PlotProjection {
  float scale = 1;
  float minX = 0;
  float maxZ = 0;
  float left = 0;
  float top = 0;
  /// The size of the drawing in pixels.
  float width = 0;
  float height = 0;
  engine::Vec2 operator()(const engine::Vec3& p) const {
    return {left + (p.x - minX) * scale, top + (maxZ - p.z) * scale};
  }
};

/// The projection LevelSvg uses for `layout` (and `run`, whose marks are inside the view too).
PlotProjection ProjectionFor(const LevelLayout& layout, const RunOverlay* run);

}  // namespace app
