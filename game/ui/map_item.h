#pragma once
// MapItem: one level's marker on the levels map: coloured as completed, current or still to
// come, with a boss badge (or the completed-boss badge) on boss levels. The current level's
// marker pulses.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/sequence.h"
#include "engine/ui/image.h"

namespace LevelsMap {

class MapItem : public engine::Behaviour {
 public:
  /// Scale the current level's marker pulses to, and seconds of one way.
  static constexpr float kPulseScale = 1.15f;
  static constexpr float kPulseSeconds = 0.3f;

  /// Authored: the badges of a boss level still to beat and of a beaten one.
  engine::Ref<engine::SceneObject> bossMarker;
  engine::Ref<engine::SceneObject> bossCompleteMarker;
  /// Authored: the marker and its three colours.
  engine::Ref<engine::Image> marker;
  engine::Color current = engine::Color::White();
  engine::Color complete = engine::Color::White();
  engine::Color uncomplete = engine::Color::White();

  /// Shows the marker's state; starts the pulse for the current level, ends it otherwise.
  void Init(bool isCurrent, bool isComplete, bool isBoss);

  /// The running pulse, if any.
  const engine::tween::Sequence& Pulse() const { return sequence_; }

  void OnDestroy() override;

 private:
  engine::tween::Sequence sequence_;
};

}  // namespace LevelsMap
