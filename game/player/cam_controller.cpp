#include "game/player/cam_controller.h"

#include <algorithm>

#include "engine/camera/camera_group_composer.h"
#include "engine/runtime/engine.h"
#include "engine/tween/tweens.h"

namespace {

constexpr float kFadeTime = 0.5f;
constexpr float kLookAtWeight = 0.3f;

// The look-at entry of a group, or null when the group is gone or too short.
engine::CameraTarget* LookAtEntry(const engine::Ref<engine::CameraTargetGroup>& group) {
  engine::CameraTargetGroup* g = group.Get();
  if (g == nullptr || g->targets.size() < 2) return nullptr;
  return &g->targets[1];
}

engine::tween::Tween FadeLookAt(const engine::Ref<engine::CameraTargetGroup>& group, float to) {
  return engine::tween::To<float>(
      [group] {
        const engine::CameraTarget* entry = LookAtEntry(group);
        return entry != nullptr ? entry->weight : 0.0f;
      },
      [group](const float& weight) {
        if (engine::CameraTarget* entry = LookAtEntry(group)) entry->weight = weight;
      },
      to, kFadeTime);
}

void ReplaceLookAt(const engine::Ref<engine::CameraTargetGroup>& group,
                   const engine::CameraTarget& entry) {
  if (engine::CameraTarget* slot = LookAtEntry(group)) {
    *slot = entry;
    group->DoUpdate();
  }
}

}  // namespace

void CamController::Awake() {
  if (!vcams.empty()) defaultCamera_ = vcams.front();
  if (engine::VirtualCamera* zoom = zoominCam.Get()) {
    if (auto* composer = zoom->GetComponent<engine::CameraGroupComposer>())
      defaultFrameSize_ = composer->GetFramingSize();
  }
}

void CamController::LateUpdate() {
  if (engine::CameraTargetGroup* group = cTargetGroup.Get()) group->DoUpdate();
  if (engine::CameraBlender* blender = brain.Get()) blender->DoUpdate();
}

void CamController::DisableAll() {
  for (const auto& vcam : vcams)
    if (engine::VirtualCamera* v = vcam.Get()) v->SetEnabled(false);
}

void CamController::Push(engine::VirtualCamera* vcam) {
  DisableAll();
  if (vcam == nullptr) return;
  vcam->SetEnabled(true);
  const engine::Ref<engine::VirtualCamera> ref(vcam);
  if (std::find(vcams.begin(), vcams.end(), ref) == vcams.end()) vcams.push_back(ref);
}

void CamController::Pop() {
  if (vcams.size() <= 1) return;
  DisableAll();
  vcams.pop_back();
  if (engine::VirtualCamera* top = vcams.back().Get()) top->SetEnabled(true);
}

void CamController::Remove(engine::VirtualCamera* vcam) {
  if (vcam == nullptr) return;
  vcam->SetEnabled(false);
  const engine::Ref<engine::VirtualCamera> ref(vcam);
  auto it = std::find(vcams.begin(), vcams.end(), ref);
  if (it != vcams.end()) vcams.erase(it);
}

void CamController::Default() {
  for (size_t i = vcams.size(); i-- > 0;) {
    if (vcams[i] == defaultCamera_) continue;
    if (engine::VirtualCamera* v = vcams[i].Get()) {
      v->SetEnabled(false);
      engine::Destroy(&v->GetSceneObject());
    }
    vcams.erase(vcams.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Without a default camera (an empty authored stack) there is nothing to enable or append.
  engine::VirtualCamera* fallback = defaultCamera_.Get();
  if (fallback == nullptr) return;
  fallback->SetEnabled(true);
  vcams.push_back(defaultCamera_);
}

void CamController::Dead() {
  DisableAll();
  if (engine::VirtualCamera* death = deathCam.Get()) death->SetEnabled(true);
}

void CamController::LookAt(engine::Transform* target) {
  const engine::Ref<engine::CameraTargetGroup> group = cTargetGroup;
  const engine::CameraTarget* entry = LookAtEntry(group);
  if (entry == nullptr) return;
  const engine::CameraTarget incoming{engine::Ref<engine::Transform>(target), 0.0f, 1.0f};
  engine::tween::Sequence sequence = engine::tween::NewSequence();
  if (entry->target) sequence.Append(FadeLookAt(group, 0.0f));
  sequence.AppendCallback([group, incoming] { ReplaceLookAt(group, incoming); });
  sequence.Append(FadeLookAt(group, kLookAtWeight));
  sequence.SetLink(*this);
}

void CamController::LookAtNone() {
  const engine::Ref<engine::CameraTargetGroup> group = cTargetGroup;
  if (LookAtEntry(group) == nullptr) return;
  engine::tween::Sequence sequence = engine::tween::NewSequence();
  sequence.Append(FadeLookAt(group, 0.0f));
  sequence.AppendCallback([group] { ReplaceLookAt(group, engine::CameraTarget{{}, 0.0f, 0.0f}); });
  sequence.SetLink(*this);
}

engine::SceneObject* CamController::CurrentVCam() const {
  engine::CameraBlender* blender = brain.Get();
  if (blender == nullptr) return nullptr;
  engine::VirtualCamera* live = blender->GetActiveVirtualCamera();
  return live != nullptr ? &live->GetSceneObject() : nullptr;
}
