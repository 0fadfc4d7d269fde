#pragma once
// Biome: one group of the level catalogue, a data asset: a component on the root of an authored
// object (usually a template file) that lists level templates and the icon the levels map shows.
//
//   {"object": {"name": "Forest", "components": [{"type": "Velmora.Leveling.Biome", "fields": {
//       "icon": "icons/forest.png",
//       "levels": [{"template": "../levels/forest_1.json"}, {"template":
//       "../levels/boss.json"}]}}]}}

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/sprite.h"
#include "game/level_flow/a_level.h"

namespace Velmora::Leveling {

class Biome : public engine::Component {
 public:
  /// Shown on the levels map.
  engine::Sprite icon;
  /// Level templates (their root's ALevel), in play order.
  std::vector<engine::Ref<ALevel>> levels;

  /// Number of entries in `levels`.
  int Count() const { return static_cast<int>(levels.size()); }
};

}  // namespace Velmora::Leveling
