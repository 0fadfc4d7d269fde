/*
 * Gathers the player's progress and the biome data into one MapData and hands it to the map view.
 * The view is filled before it is shown, so it never fades in with an earlier level's data.
 */
#include "game/ui/show_map_on_level_start.h"

#include "game/level_flow/a_level.h"
#include "game/level_flow/level_type.h"

namespace LevelsMap {

MapData ShowMapOnLevelStart::Collect() const {
  const std::int32_t index = progressHolder->GetCurrentLevel();
  MapData data;
  data.Current = levels->GetBiomeByLevelInd(index);
  data.Next = levels->GetNextBiome(data.Current);
  data.CompletedBiomeLevelsCount = levels->GetLevelIndWithinBiome(index);
  data.TotalCompleted = progressHolder->CurrentGlobalLevelIndex();
  if (const Velmora::Leveling::Biome* biome = data.Current.Get()) {
    for (std::int32_t p = 0; p < biome->Count(); ++p) {
      // Empty slots and ordinary levels are skipped. The index kept is the place within the biome,
      // so a boss in the last of five slots gives 4.
      const Velmora::Leveling::ALevel* level = biome->levels[static_cast<size_t>(p)].Get();
      if (level != nullptr && level->LevelType() == Velmora::Leveling::LevelType::Boss)
        data.BossLevelIndices.push_back(p);
    }
  }
  return data;
}

void ShowMapOnLevelStart::Handle() {
  const MapData data = Collect();
  levelsMapView->Init(data);
  levelsMapView->Show();
}

}  // namespace LevelsMap
