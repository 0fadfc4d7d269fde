#pragma once
// TapToShootHandler: turns taps on the full-screen tap surface into shot requests. It sits on
// the tap surface's object next to its UI image, keeps the last tap of the frame, and after the
// frame update casts a ray from the main camera through the tapped point: 150 units against the
// "Default" layer. A hit on a collider whose own object carries a shoot target raises Shot; any
// other outcome raises ShotNowhere with the ray's direction and the hit distance, or 50 units
// when nothing was hit. It fires nothing itself.
//
// Shooting is on exactly while the component is enabled: enabling and disabling switch the tap
// image with it and raise StateChanged. Taps that arrive while it is disabled are dropped.

#include <optional>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_click_handler.h"
#include "game/player/cam_controller.h"
#include "game/weapons/shoot_target.h"

class TapToShootHandler : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  /// Length of the tap's ray cast.
  static constexpr float kRayLength = 150.0f;
  /// How far a shot flies when the ray hits nothing.
  static constexpr float kMissDistance = 50.0f;
  /// Seconds the development view shows the line of a ray that hit something.
  static constexpr float kDebugLineSeconds = 15.0f;

  /// Raised with true each time the component is enabled, with false each time it is disabled.
  engine::Event<bool> StateChanged;
  /// Raised when a processed tap's ray hits a collider whose own object carries a shoot target
  /// (also when that target is disabled: listeners decide).
  engine::Event<IShootTarget&> Shot;
  /// Raised when a processed tap's ray hits no shoot target: the ray's unit direction and how far
  /// a shot should fly.
  engine::Event<engine::Vec3, float> ShotNowhere;

  /// Receives the camera controller whose main camera taps are cast from.
  void Inject(CamController* camController);

  /// The screen position (pixels, z = 0) of the last tap not processed yet.
  const std::optional<engine::Vec3>& PendingClickPoint() const { return pendingClickPoint_; }

  /// Keeps the tap's position for processing after this frame's update (replacing an earlier
  /// one), unless the component is disabled.
  void OnPointerClick(const engine::PointerEventData& eventData) override;
  /// Processes the pending tap, if any. A tap is processed at most once: it is no longer
  /// pending when its events are raised, whatever their listeners do.
  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ProcessTap(engine::Vec3 screenPoint);
  void SetTapImageEnabled(bool enabled);

  engine::Ref<CamController> camController_;
  std::optional<engine::Vec3> pendingClickPoint_;
};
