#pragma once
// MapData: what the levels map shows for one level start.

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "game/level_flow/biome.h"

namespace LevelsMap {

struct MapData {
  /// The biome of the level to play, and the one after it.
  engine::Ref<Velmora::Leveling::Biome> Current;
  engine::Ref<Velmora::Leveling::Biome> Next;
  /// The level number shown.
  std::int32_t TotalCompleted = 0;
  /// The position of the level to play inside its biome (the biome's levels completed).
  std::int32_t CompletedBiomeLevelsCount = 0;
  /// Positions of the boss levels inside the current biome, ascending.
  std::vector<std::int32_t> BossLevelIndices;
};

}  // namespace LevelsMap
