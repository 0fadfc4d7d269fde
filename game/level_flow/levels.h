#pragma once
// Levels: the level catalogue, a data asset: an ordered list of biomes, each an ordered list of
// level templates. The catalogue index of a level is its position in the concatenation of all
// biomes' lists, in biome order, from 0. A biome with no levels (or a missing one) holds no
// index; indices at or past the end, and negative ones, find nothing.
//
//   {"object": {"name": "Catalogue", "components": [{"type": "Velmora.Leveling.Levels",
//       "fields": {"biomes": [{"template": "biomes/forest.json"}, {"ref": "desert"}]}}]}}

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/level_flow/a_level.h"
#include "game/level_flow/biome.h"

namespace Velmora::Leveling {

class Levels : public engine::Component {
 public:
  /// The biomes in play order.
  std::vector<engine::Ref<Biome>> biomes;

  /// The sum of the biomes' Count, computed at every call.
  int TotalCount() const;
  /// The template at catalogue index `ind`, or an empty Ref when there is none.
  engine::Ref<ALevel> GetLevelByInd(int ind) const;
  /// The position of catalogue index `ind` inside its biome, or -1 when there is none.
  int GetLevelIndWithinBiome(int ind) const;
  /// The biome holding catalogue index `ind`, or an empty Ref when there is none.
  engine::Ref<Biome> GetBiomeByLevelInd(int ind) const;
  /// The biome after `prev`, wrapping to the first; the first one when `prev` is not in the
  /// catalogue; the only one when there is one; an empty Ref when there are none.
  engine::Ref<Biome> GetNextBiome(const engine::Ref<Biome>& prev) const;

 private:
  struct Position {
    int biome = -1;  // index into `biomes`, -1 when not found
    int within = -1;
  };
  Position Find(int ind) const;
};

}  // namespace Velmora::Leveling
