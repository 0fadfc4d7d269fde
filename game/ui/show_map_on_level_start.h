#pragma once
// ShowMapOnLevelStart: the level-start hook that fills the levels map for the level to play and
// fades it in.

#include <memory>

#include "engine/core/ref.h"
#include "game/level_flow/i_level_start_handler.h"
#include "game/level_flow/levels.h"
#include "game/level_flow/progress_holder.h"
#include "game/ui/levels_map_view.h"
#include "game/ui/map_data.h"

namespace LevelsMap {

class ShowMapOnLevelStart : public GameLoopHandlers::ILevelStartHandler {
 public:
  ShowMapOnLevelStart(engine::Ref<Velmora::Leveling::Levels> catalogue,
                      std::shared_ptr<Velmora::Leveling::ProgressHolder> progress,
                      engine::Ref<LevelsMapView> view)
      : levels(std::move(catalogue)),
        progressHolder(std::move(progress)),
        levelsMapView(std::move(view)) {}

  engine::Ref<Velmora::Leveling::Levels> levels;
  std::shared_ptr<Velmora::Leveling::ProgressHolder> progressHolder;
  engine::Ref<LevelsMapView> levelsMapView;

  /// What the map shows for the level the progress selects.
  MapData Collect() const;
  /// Fills the map with Collect() and shows it.
  void Handle() override;
};

}  // namespace LevelsMap
