#pragma once
// LevelsMapView: the panel shown on the tutorial screen: the level number, one marker per level
// of the current biome and the icons of the current and the next biome. It fades in and out
// through its UI group, whose object it activates before fading in and deactivates once faded
// out. Markers are kept and reused: Init spawns the ones missing and destroys the surplus.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/map_data.h"
#include "game/ui/map_item.h"

namespace LevelsMap {

class LevelsMapView : public engine::Behaviour {
 public:
  /// Seconds of a fade in or out.
  static constexpr float kFadeSeconds = 0.1f;

  // ---- authored ----------------------------------------------------------------------------
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::Text> levelText;
  /// Parent of spawned markers.
  engine::Ref<engine::Transform> mapRoot;
  engine::Ref<MapItem> mapItemTemplate;
  engine::Ref<engine::Image> currentBiome;
  engine::Ref<engine::Image> nextBiome;
  /// The markers in display order (authored ones first, then spawned ones).
  std::vector<engine::Ref<MapItem>> currentItems;

  /// Fills the map: "level <n>", one marker per level of the current biome, the biome icons.
  void Init(const MapData& data);
  /// Activates the group's object and fades it in.
  void Show();
  /// Fades the group out, then deactivates its object.
  void Hide();

  /// Hides the group at once at the first frame.
  void Start() override;

 private:
  void Fade(float alpha, bool deactivateAtEnd);

  engine::tween::Tween fade_;
};

}  // namespace LevelsMap
