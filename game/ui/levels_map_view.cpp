/*
 * Fills the level map from a MapData and fades the whole panel through one canvas group. Init may
 * be called again for each new state: it adds or removes only the difference in markers, then sets
 * each one anew. Show and Hide both go through Fade, which keeps the single running tween in
 * fade_.
 */
#include "game/ui/levels_map_view.h"

#include <algorithm>
#include <string>

#include "engine/assets/instantiate.h"
#include "engine/core/scene_object.h"
#include "engine/runtime/engine.h"
#include "engine/tween/ui_tweens.h"

namespace LevelsMap {

void LevelsMapView::Init(const MapData& data) {
  if (engine::Text* label = levelText.Get())
    label->SetText("level " + std::to_string(data.TotalCompleted));

  const Velmora::Leveling::Biome* biome = data.Current.Get();
  // Without a current biome the count is 0, so the loop below removes every marker.
  const size_t count = biome != nullptr ? static_cast<size_t>(biome->Count()) : 0;
  // Surplus markers go from the back, so the earlier ones keep their positions: 7 markers for a
  // biome of 5 levels lose indices 6 and 5.
  while (currentItems.size() > count) {
    if (MapItem* item = currentItems.back().Get()) engine::Destroy(&item->GetSceneObject());
    currentItems.pop_back();
  }
  const MapItem* itemTemplate = mapItemTemplate.Get();
  // Nothing can be spawned without a template, so the map then stays with the markers it has.
  while (currentItems.size() < count && itemTemplate != nullptr)
    currentItems.emplace_back(&engine::Instantiate(*itemTemplate, mapRoot.Get()));

  for (size_t i = 0; i < currentItems.size(); ++i) {
    MapItem* item = currentItems[i].Get();
    if (item == nullptr) continue;
    const auto p = static_cast<std::int32_t>(i);
    const bool isBoss = std::find(data.BossLevelIndices.begin(), data.BossLevelIndices.end(), p) !=
                        data.BossLevelIndices.end();
    // With 2 levels completed, positions 0 and 1 are complete, 2 is current and 3 onwards are
    // neither.
    item->Init(p == data.CompletedBiomeLevelsCount, p < data.CompletedBiomeLevelsCount, isBoss);
  }

  if (engine::Image* icon = currentBiome.Get())
    icon->SetSprite(biome != nullptr ? biome->icon : engine::Sprite{});
  if (engine::Image* icon = nextBiome.Get())
    icon->SetSprite(data.Next ? data.Next->icon : engine::Sprite{});
}

void LevelsMapView::Start() {
  engine::CanvasGroup* group = canvasGroup.Get();
  if (group == nullptr) return;
  group->SetAlpha(0.0f);
  group->GetSceneObject().SetActive(false);
}

void LevelsMapView::Show() {
  if (engine::CanvasGroup* group = canvasGroup.Get()) group->GetSceneObject().SetActive(true);
  Fade(1.0f, false);
}

void LevelsMapView::Hide() {
  Fade(0.0f, true);
}

void LevelsMapView::Fade(float alpha, bool deactivateAtEnd) {
  // One fade at a time: a fade-out still running must not hide a map shown since.
  fade_.Kill();
  engine::CanvasGroup* group = canvasGroup.Get();
  if (group == nullptr) return;
  fade_ = engine::tween::GroupFade(*group, alpha, kFadeSeconds);
  if (deactivateAtEnd) {
    // The callback holds a Ref and tests it again, because the group may be gone when the fade
    // ends.
    engine::Ref<engine::CanvasGroup> target(group);
    fade_.OnComplete([target] {
      if (engine::CanvasGroup* g = target.Get()) g->GetSceneObject().SetActive(false);
    });
  }
}

}  // namespace LevelsMap
