#pragma once
// CameraBlender: shows the live virtual camera on a camera (the main camera unless
// `outputCamera` is set), moving that camera's transform and lens.
//
// Each update picks the live virtual camera (VirtualCamera::FindLive: highest priority, the
// latest enabled on a tie). When it changes, the camera blends from what it showed to the new
// live camera over `defaultBlendTime` seconds in the `blendStyle` curve; the first live camera,
// a Cut style or a time of 0 cuts at once. A change in the middle of a blend starts a new blend
// from the view of that moment. With no live camera the output camera is left where it is.
//
// Updating is explicit (DoUpdate) unless `updateMode` is LateUpdate; blends advance in scaled
// time unless `ignoreTimeScale` is set.

#include "engine/camera/camera.h"
#include "engine/camera/camera_state.h"
#include "engine/camera/camera_update_mode.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {

enum class CameraBlendStyle { Cut = 0, Linear = 1, EaseInOut = 2 };

class CameraBlender : public Behaviour {
 public:
  /// The camera driven; empty drives Camera::Main().
  Ref<Camera> outputCamera;
  CameraUpdateMode updateMode = CameraUpdateMode::Manual;
  CameraBlendStyle blendStyle = CameraBlendStyle::EaseInOut;
  float defaultBlendTime = 2.0f;
  bool ignoreTimeScale = false;

  /// Raised by an update that finds a new live camera: (incoming, outgoing); either may be null.
  Event<VirtualCamera*, VirtualCamera*> LiveCameraChanged;

  void LateUpdate() override;

  /// Updates with this frame's time step (scaled unless `ignoreTimeScale`).
  void DoUpdate();
  /// Updates with an explicit time step in seconds.
  void DoUpdate(float deltaTime);

  /// The live virtual camera as of the latest update (null when none, or once it is destroyed).
  VirtualCamera* GetActiveVirtualCamera() const { return live_.Get(); }
  bool IsBlending() const { return blending_; }
  /// Progress of the current blend in 0..1 (1 when not blending).
  float GetBlendProgress() const;
  /// What the output camera was given at the latest update.
  const CameraState& GetOutputState() const { return output_; }
  Camera* GetOutputCamera() const;

 private:
  float Ease(float t) const;

  Ref<VirtualCamera> live_;
  Ref<VirtualCamera> blendFrom_;  // empty when blending from a frozen view
  CameraState blendFromState_;
  CameraState output_;
  float blendElapsed_ = 0.0f;
  float blendDuration_ = 0.0f;
  bool blending_ = false;
  bool hasOutput_ = false;
};

}  // namespace engine
