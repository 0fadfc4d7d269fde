/*
 * Passes the end of the tutorial on to the map view's Hide, which needs a view that still exists.
 */
#include "game/ui/hide_map_on_level_tutor_end.h"

namespace LevelsMap {

void HideMapOnLevelTutorEnd::Handle() {
  view->Hide();
}

}  // namespace LevelsMap
