/*
 * Maps a flat catalogue index to a biome and a slot inside it by walking the biomes and adding up
 * their counts. The lookups by index go through Find, so they agree on which indices exist.
 */
#include "game/level_flow/levels.h"

namespace Velmora::Leveling {
namespace {

int CountOf(const engine::Ref<Biome>& biome) {
  const Biome* b = biome.Get();
  return b == nullptr ? 0 : b->Count();
}

}  // namespace

int Levels::TotalCount() const {
  int total = 0;
  for (const auto& biome : biomes) total += CountOf(biome);
  return total;
}

Levels::Position Levels::Find(int ind) const {
  if (ind < 0) return {};
  int start = 0;
  for (size_t i = 0; i < biomes.size(); ++i) {
    const int count = CountOf(biomes[i]);
    // Here ind is at least start, so a biome with count 0 can't match. With counts 3, 0, 2, index
    // 3 passes the first two biomes and gives {2, 0}.
    if (ind < start + count) return {static_cast<int>(i), ind - start};
    start += count;
  }
  return {};
}

engine::Ref<ALevel> Levels::GetLevelByInd(int ind) const {
  const Position at = Find(ind);
  if (at.biome < 0) return {};
  return biomes[static_cast<size_t>(at.biome)]->levels[static_cast<size_t>(at.within)];
}

int Levels::GetLevelIndWithinBiome(int ind) const {
  return Find(ind).within;
}

engine::Ref<Biome> Levels::GetBiomeByLevelInd(int ind) const {
  const Position at = Find(ind);
  if (at.biome < 0) return {};
  return biomes[static_cast<size_t>(at.biome)];
}

engine::Ref<Biome> Levels::GetNextBiome(const engine::Ref<Biome>& prev) const {
  if (biomes.empty()) return {};
  if (biomes.size() == 1) return biomes.front();
  // The last biome is left out, so it wraps to the first just as an unknown prev does.
  for (size_t i = 0; i + 1 < biomes.size(); ++i)
    if (biomes[i] == prev) return biomes[i + 1];
  return biomes.front();
}

}  // namespace Velmora::Leveling
