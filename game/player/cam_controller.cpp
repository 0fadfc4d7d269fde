/*
 * Switches virtual cameras by their enabled flags, keeps the camera target groups filled, and
 * updates the look-at group and blender once per frame. The stack and the zoom pair are handled
 * separately. Look-at changes run as tween sequences that find their group entry again at each
 * step, so nothing holds a pointer into a group between frames. Zooming copies entries into
 * `zoominTg`, and a subscription to the aim group renews that copy as the group changes. Awake has
 * to run before Default and ZoomTo, which read the camera and framing size it records.
 */
#include "game/player/cam_controller.h"

#include <algorithm>

#include "engine/camera/camera_group_composer.h"
#include "engine/core/hierarchy_path.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "engine/tween/tweens.h"
#include "game/enemies/camera_aim_group.h"

namespace {

constexpr float kFadeTime = 0.5f;
constexpr float kLookAtWeight = 0.3f;

// The look-at entry of a group, or null when the group is gone or too short.
engine::CameraTarget* LookAtEntry(const engine::Ref<engine::CameraTargetGroup>& group) {
  engine::CameraTargetGroup* g = group.Get();
  if (g == nullptr || g->targets.size() < 2) return nullptr;
  return &g->targets[1];
}

// The getter and setter hold the group by Ref and look the entry up on each call, so a fade still
// running when the group disappears or shrinks reads 0 and writes nothing.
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
    // Brings the group up to date in the same step as the swap instead of at the next LateUpdate.
    group->DoUpdate();
  }
}

}  // namespace

void CamController::Awake() {
  // front() on an empty vector is undefined, so an empty stack leaves `defaultCamera_` unset.
  if (!vcams.empty()) defaultCamera_ = vcams.front();
  if (engine::VirtualCamera* zoom = zoominCam.Get()) {
    if (auto* composer = zoom->GetComponent<engine::CameraGroupComposer>())
      defaultFrameSize_ = composer->GetFramingSize();
  }
}

void CamController::LateUpdate() {
  // The group goes first so that the blender works from this frame's aim point, not the previous
  // one.
  if (engine::CameraTargetGroup* group = cTargetGroup.Get()) group->DoUpdate();
  if (engine::CameraBlender* blender = brain.Get()) blender->DoUpdate();
}

void CamController::DisableAll() {
  for (const auto& vcam : vcams)
    if (engine::VirtualCamera* v = vcam.Get()) v->SetEnabled(false);
}

void CamController::Push(engine::VirtualCamera* vcam) {
  DisableAll();
  // A null camera still switches the whole stack off; nothing is enabled in its place.
  if (vcam == nullptr) return;
  vcam->SetEnabled(true);
  const engine::Ref<engine::VirtualCamera> ref(vcam);
  // With a stack of A, B, pushing A enables A but keeps the order; the next Pop then drops B and
  // enables A again.
  if (std::find(vcams.begin(), vcams.end(), ref) == vcams.end()) vcams.push_back(ref);
}

void CamController::Pop() {
  if (vcams.size() <= 1) return;
  // Has to precede pop_back: afterwards the top camera is no longer in the list and would stay
  // enabled.
  DisableAll();
  vcams.pop_back();
  if (engine::VirtualCamera* top = vcams.back().Get()) top->SetEnabled(true);
}

void CamController::Remove(engine::VirtualCamera* vcam) {
  if (vcam == nullptr) return;
  // Comes before the search, so a camera that is not stacked is switched off too. Unlike Pop, no
  // other camera is enabled here.
  vcam->SetEnabled(false);
  const engine::Ref<engine::VirtualCamera> ref(vcam);
  auto it = std::find(vcams.begin(), vcams.end(), ref);
  if (it != vcams.end()) vcams.erase(it);
}

void CamController::Default() {
  // Walking down from the end means an erase shifts only entries already visited, and testing
  // before the decrement keeps the unsigned index from wrapping at 0.
  for (size_t i = vcams.size(); i-- > 0;) {
    if (vcams[i] == defaultCamera_) continue;
    if (engine::VirtualCamera* v = vcams[i].Get()) {
      v->SetEnabled(false);
      engine::Destroy(&v->GetSceneObject());
    }
    // Also drops entries whose camera is already gone, for which there is nothing to destroy.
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
  // Enabled after DisableAll so that it ends up on even when it is itself stacked.
  if (engine::VirtualCamera* death = deathCam.Get()) death->SetEnabled(true);
}

engine::CameraTarget* CamController::LookAtEntryOrReport() {
  engine::CameraTarget* entry = LookAtEntry(cTargetGroup);
  if (entry == nullptr)
    ReportOnce(
        "needs a cTargetGroup of at least two entries (entry 1 is the look-at entry): "
        "LookAt and LookAtNone do nothing");
  return entry;
}

void CamController::LookAt(engine::Transform* target) {
  // A copy, so all steps of the sequence work on the group that was set at the time of the call.
  const engine::Ref<engine::CameraTargetGroup> group = cTargetGroup;
  const engine::CameraTarget* entry = LookAtEntryOrReport();
  if (entry == nullptr) return;
  // Enters with weight 0, so the swap itself does not move the framing; the last fade brings the
  // weight up to 0.3.
  const engine::CameraTarget incoming{engine::Ref<engine::Transform>(target), 0.0f, 1.0f};
  engine::tween::Sequence sequence = engine::tween::NewSequence();
  // An empty entry has nothing to fade out, so the change then takes 0.5 s instead of 1 s.
  if (entry->target) sequence.Append(FadeLookAt(group, 0.0f));
  sequence.AppendCallback([group, incoming] { ReplaceLookAt(group, incoming); });
  sequence.Append(FadeLookAt(group, kLookAtWeight));
  sequence.SetLink(*this);
}

void CamController::LookAtNone() {
  const engine::Ref<engine::CameraTargetGroup> group = cTargetGroup;
  if (LookAtEntryOrReport() == nullptr) return;
  engine::tween::Sequence sequence = engine::tween::NewSequence();
  sequence.Append(FadeLookAt(group, 0.0f));
  // Runs after the fade, when the weight is already 0. The emptied target also lets the next
  // LookAt skip its fade-out.
  sequence.AppendCallback([group] { ReplaceLookAt(group, engine::CameraTarget{{}, 0.0f, 0.0f}); });
  sequence.SetLink(*this);
}

engine::CameraTarget CamController::PlayerEntry() const {
  return {playerLookatTarget, kPlayerWeight, kPlayerRadius};
}

void CamController::ZoomTo(const std::vector<engine::Transform*>& targets) {
  std::vector<engine::CameraTarget> entries;
  // Only a single non-null transform is asked for a group; in a longer list even a transform
  // carrying one counts as a plain point.
  engine::CameraTargetGroup* group =
      targets.size() == 1 && targets[0] != nullptr
          ? targets[0]->GetSceneObject().GetComponent<engine::CameraTargetGroup>()
          : nullptr;
  if (group != nullptr) {
    if (auto* aim = dynamic_cast<Enemy::CameraAimGroup*>(group)) {
      engine::VirtualCamera* zoom = zoominCam.Get();
      if (engine::CameraGroupComposer* composer =
              zoom != nullptr ? zoom->GetComponent<engine::CameraGroupComposer>() : nullptr)
        composer->SetFramingSize(defaultFrameSize_ *
                                 (aim->customFrameSize ? aim->frameSize : 1.0f));
      else
        ReportOnce(
            "zooms onto an aim group but its zoominCam has no group composer: the framing size is "
            "left as it is");
      activeAimGroup_ = aim;
      ListenTo(*aim);
    }
    // A copy, because the player entry is appended below and must not end up in the group's own
    // list.
    entries = group->targets;
  } else {
    for (engine::Transform* t : targets) entries.push_back({t, kListWeight, kListRadius});
  }
  entries.push_back(PlayerEntry());

  if (engine::CameraTargetGroup* framed = zoominTg.Get()) {
    framed->targets = std::move(entries);
    framed->DoUpdate();
  } else {
    ReportOnce("has no zoominTg: zooming frames nothing");
  }
  if (engine::VirtualCamera* normal = defaultCam.Get()) normal->SetEnabled(false);
  if (engine::VirtualCamera* zoom = zoominCam.Get())
    zoom->SetEnabled(true);
  else
    ReportOnce("has no zoominCam: zooming cannot cut to it");
}

void CamController::ZoomOut() {
  if (engine::VirtualCamera* zoom = zoominCam.Get()) zoom->SetEnabled(false);
  if (engine::VirtualCamera* normal = defaultCam.Get()) normal->SetEnabled(true);
}

void CamController::ListenTo(Enemy::CameraAimGroup& group) {
  const engine::Ref<Enemy::CameraAimGroup> ref(&group);
  // One subscription per group, however often it is zoomed onto; a second would run the handler
  // twice per change.
  for (const auto& [heard, subscription] : aimGroups_)
    if (heard == ref) return;
  const engine::Subscription subscription =
      group.TargetsChanged.Subscribe([this, token = Control(), ref] {
        if (engine::IsAlive(token) && ref) CameraAimGroupChanged(*ref);
      });
  aimGroups_.emplace_back(ref, subscription);
}

void CamController::CameraAimGroupChanged(Enemy::CameraAimGroup& group) {
  if (!group.targets.empty() && activeAimGroup_ == &group) {
    if (engine::CameraTargetGroup* framed = zoominTg.Get()) {
      // Picked up by the target group at its next update.
      std::vector<engine::CameraTarget> entries = group.targets;
      // The group's own list does not contain the player, so each refresh has to add that entry
      // again.
      entries.push_back(PlayerEntry());
      framed->targets = std::move(entries);
    }
    return;
  }
  // Reached when the group has no entries left or another group is active. Erasing its record lets
  // a later zoom onto it subscribe afresh.
  const engine::Ref<Enemy::CameraAimGroup> ref(&group);
  for (auto it = aimGroups_.begin(); it != aimGroups_.end(); ++it) {
    if (it->first != ref) continue;
    group.TargetsChanged.Unsubscribe(it->second);
    aimGroups_.erase(it);
    return;
  }
}

void CamController::ReportOnce(const std::string& problem) {
  // Messages are compared by their text, so each distinct problem is logged once per rig.
  if (std::find(reported_.begin(), reported_.end(), problem) != reported_.end()) return;
  reported_.push_back(problem);
  engine::Log::Error("Camera rig '" + engine::HierarchyPath(GetSceneObject()) + "' " + problem,
                     this);
}

engine::SceneObject* CamController::CurrentVCam() const {
  engine::CameraBlender* blender = brain.Get();
  if (blender == nullptr) return nullptr;
  engine::VirtualCamera* live = blender->GetActiveVirtualCamera();
  return live != nullptr ? &live->GetSceneObject() : nullptr;
}
