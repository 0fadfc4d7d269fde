#pragma once
// HideMapOnLevelTutorEnd: the tutorial-complete hook that fades the levels map out.

#include "engine/core/ref.h"
#include "game/level_flow/i_level_tutor_complete_handler.h"
#include "game/ui/levels_map_view.h"

namespace LevelsMap {

class HideMapOnLevelTutorEnd : public GameLoopHandlers::ILevelTutorCompleteHandler {
 public:
  explicit HideMapOnLevelTutorEnd(engine::Ref<LevelsMapView> mapView) : view(std::move(mapView)) {}

  engine::Ref<LevelsMapView> view;

  void Handle() override;
};

}  // namespace LevelsMap
