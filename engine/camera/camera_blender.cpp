/*
 * Moves the output camera to the view of the live virtual camera, blending when that changes. Each
 * update first detects a change and decides between blend and cut, then computes the target state,
 * mixes it with the blend's start state and writes the result to the camera. The last result stays
 * in output_, from which an interrupted blend starts again.
 */
#include "engine/camera/camera_blender.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/runtime/time.h"

namespace engine {

namespace {

constexpr float kDefaultAspect = 1080.0f / 1920.0f;

}  // namespace

void CameraBlender::LateUpdate() {
  if (updateMode == CameraUpdateMode::LateUpdate) DoUpdate();
}

void CameraBlender::DoUpdate() {
  DoUpdate(ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

Camera* CameraBlender::GetOutputCamera() const {
  if (Camera* camera = outputCamera.Get()) return camera;
  return Camera::Main();
}

float CameraBlender::GetBlendProgress() const {
  if (!blending_ || blendDuration_ <= 0.0f) return 1.0f;
  return std::clamp(blendElapsed_ / blendDuration_, 0.0f, 1.0f);
}

float CameraBlender::Ease(float t) const {
  // Smoothstep, flat at both ends: t = 0.25 gives 0.156, t = 0.5 gives 0.5.
  if (blendStyle == CameraBlendStyle::EaseInOut) return t * t * (3.0f - 2.0f * t);
  return t;
}

void CameraBlender::DoUpdate(float deltaTime) {
  Camera* camera = GetOutputCamera();
  const float aspect = camera != nullptr ? camera->GetAspect() : kDefaultAspect;

  VirtualCamera* incoming = VirtualCamera::FindLive();
  VirtualCamera* outgoing = live_.Get();
  bool justSwitched = false;
  // A destroyed live camera reads as null, just like having no successor, so comparing pointers
  // alone would miss its loss; WasSet catches it.
  if (incoming != outgoing || (incoming == nullptr && live_.WasSet())) {
    const bool blend = hasOutput_ && incoming != nullptr && blendStyle != CameraBlendStyle::Cut &&
                       defaultBlendTime > 0.0f;
    if (blend) {
      // Mid-blend, or from a camera that is gone, the blend starts from the view on screen.
      blendFrom_ =
          (blending_ || outgoing == nullptr) ? Ref<VirtualCamera>() : Ref<VirtualCamera>(outgoing);
      blendFromState_ = output_;
      blendElapsed_ = 0.0f;
      blendDuration_ = defaultBlendTime;
      blending_ = true;
      justSwitched = true;
    } else {
      blending_ = false;
      blendFrom_.Reset();
    }
    // Set before the event, so handlers that ask for the active camera get the incoming one.
    live_ = Ref<VirtualCamera>(incoming);
    LiveCameraChanged.Raise(incoming, outgoing);
    // A handler may have changed the cameras; the rest of this update works with what is live.
  }

  VirtualCamera* current = live_.Get();
  if (current == nullptr) {
    // Drops the blend but keeps output_ and hasOutput_, so the next live camera can blend from the
    // last view.
    blending_ = false;
    return;
  }
  const CameraState target = current->UpdateState(aspect);
  if (blending_) {
    // The update that switches adds no time, so the blend's first frame shows exactly its start
    // view.
    if (!justSwitched) blendElapsed_ += std::max(0.0f, deltaTime);
    // While the outgoing camera exists its state is refreshed, so the blend follows its movement;
    // otherwise the frozen state stays.
    if (VirtualCamera* from = blendFrom_.Get(); from != nullptr && from != current)
      blendFromState_ = from->UpdateState(aspect);
    const float t = GetBlendProgress();
    output_ = CameraState::Lerp(blendFromState_, target, Ease(t));
    if (t >= 1.0f) {
      blending_ = false;
      blendFrom_.Reset();
    }
  } else {
    output_ = target;
  }
  hasOutput_ = true;

  if (camera != nullptr) {
    camera->GetTransform().SetPositionAndRotation(output_.position, output_.rotation);
    camera->SetLens(output_.lens);
  }
}

}  // namespace engine
