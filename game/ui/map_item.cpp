/*
 * Turns three flags into a marker's colour, boss badge and pulse, and keeps the looping tween in
 * sequence_ so that the next Init or OnDestroy can end it.
 */
#include "game/ui/map_item.h"

#include "engine/core/scene_object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"

namespace LevelsMap {

void MapItem::Init(bool isCurrent, bool isComplete, bool isBoss) {
  engine::Image* image = marker.Get();
  // Markers are reused, so a scale left over from an earlier pulse is undone here.
  if (image != nullptr) image->GetTransform().SetLocalScale(engine::Vec3(1.0f));
  if (engine::SceneObject* badge = bossMarker.Get()) badge->SetActive(isBoss && !isComplete);
  if (engine::SceneObject* badge = bossCompleteMarker.Get()) badge->SetActive(isBoss && isComplete);
  if (image != nullptr) image->SetColor(isCurrent ? current : isComplete ? complete : uncomplete);

  sequence_.Kill();
  sequence_ = {};
  if (!isCurrent || image == nullptr) return;
  sequence_ = engine::tween::NewSequence();
  sequence_.Append(
      engine::tween::LocalScale(image->GetTransform(), engine::Vec3(kPulseScale), kPulseSeconds));
  // One full beat takes 0.6 seconds: 0.3 up to 1.15 and 0.3 back to 1.
  sequence_.SetLoops(-1, engine::tween::LoopType::Yoyo);
  sequence_.SetLink(*this);
}

void MapItem::OnDestroy() {
  sequence_.Kill();
}

}  // namespace LevelsMap
