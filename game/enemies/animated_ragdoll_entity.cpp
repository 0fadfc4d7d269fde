/*
 * Fans single calls out over several animation controllers and tracks the tweens started on them.
 * Awake fills the controller list if it is empty, and the parameter and playback methods walk that
 * list, skipping references that have become null. Parameter access first checks name and type
 * with HasParameter, while playback calls do not. Float tweens are kept per parameter and
 * controller and removed once they end; speed tweens are kept per controller until replaced.
 */
#include "game/enemies/animated_ragdoll_entity.h"

#include "engine/core/scene_object.h"
#include "engine/tween/animation_tweens.h"
#include "game/enemies/animator_extensions.h"
#include "game/player/animation_event_listener_ex.h"

namespace Misc {

using engine::AnimationController;
using engine::AnimationParameterType;

void AnimatedRagdollEntity::Awake() {
  if (!eventListener) eventListener = &GetSceneObject().AddComponent<AnimationEventListener>();
  // Only controllers found here are connected to the root listener; a list filled beforehand is
  // used as it stands, with no relays added by this method.
  if (animators.empty()) {
    const std::vector<AnimationController*> found = GetComponentsInChildren<AnimationController>();
    animators.assign(found.begin(), found.end());
    for (AnimationController* controller : found) {
      // A controller whose object has its own listener is left unconnected. This also covers a
      // controller on the actor's object when the root listener was just added there.
      if (controller->GetSceneObject().GetComponent<AnimationEventListener>() == nullptr)
        AnimationEventListenerEx::ConnectToEventListener(*controller, *eventListener);
    }
  }
  // Comes last, so that the controller list is already filled when the switch to the animated
  // state enables its members.
  Ragdoll(false);
}

void AnimatedRagdollEntity::OnRagdollSwitch(bool ragdoll) {
  for (const auto& ref : animators)
    if (AnimationController* c = ref.Get()) c->SetEnabled(!ragdoll);
}

void AnimatedRagdollEntity::SetStateBool(const std::string& name, bool val) {
  for (const auto& ref : animators) {
    AnimationController* c = ref.Get();
    // Name and type must both match: if one controller declares the name as Bool and another as
    // Int, only the first is written.
    if (c != nullptr && AnimatorExtensions::HasParameter(*c, name, AnimationParameterType::Bool))
      c->SetBool(name, val);
  }
}

void AnimatedRagdollEntity::StateTrigger(const std::string& name) {
  for (const auto& ref : animators) {
    AnimationController* c = ref.Get();
    if (c != nullptr && AnimatorExtensions::HasParameter(*c, name, AnimationParameterType::Trigger))
      c->SetTrigger(name);
  }
}

void AnimatedRagdollEntity::SetStateInt(const std::string& name, int val) {
  for (const auto& ref : animators) {
    AnimationController* c = ref.Get();
    if (c != nullptr && AnimatorExtensions::HasParameter(*c, name, AnimationParameterType::Int))
      c->SetInteger(name, val);
  }
}

void AnimatedRagdollEntity::StateTweenFloat(const std::string& name, float target, float time) {
  // Sweeping first means that an entry found below was still active when this call began.
  ForgetEndedTweens();
  const engine::Ref<AnimatedRagdollEntity> self(this);
  for (const auto& ref : animators) {
    AnimationController* c = ref.Get();
    if (c == nullptr || !AnimatorExtensions::HasParameter(*c, name, AnimationParameterType::Float))
      continue;
    // The instance id separates controllers that share a parameter: "Speed" on controllers 42 and
    // 57 gives the keys "Speed42" and "Speed57", so each has its own tween.
    const std::string key = name + std::to_string(c->GetInstanceId());
    if (auto it = floatTweens_.find(key); it != floatTweens_.end()) {
      // A copy is needed because the kill hook erases the map entry during Kill; a reference into
      // the map would dangle, and the iterator must not be used afterwards.
      engine::tween::Tween running = it->second;
      running.Kill(false);  // its kill hook drops the key
    }
    engine::tween::Tween tween = engine::tween::AnimationFloat(*c, name, target, time);
    // A name that matches the parameter only in letter case passes the test above but cannot be
    // written: its tween is dead at once, takes no hooks, and is no running tween.
    if (!tween.IsActive()) continue;
    // The hooks know their tween by address only: a handle inside its own hook would keep the
    // tween alive for ever.
    const void* identity = tween.Core().get();
    // The address check lets a hook erase only its own tween's entry, so a late call from an older
    // tween cannot remove a newer one stored under the same key. The Ref turns a call after the
    // actor's end into a no-op.
    const auto forget = [self, key, identity]() {
      AnimatedRagdollEntity* actor = self.Get();
      if (actor == nullptr) return;
      auto it = actor->floatTweens_.find(key);
      if (it != actor->floatTweens_.end() && it->second.Core().get() == identity)
        actor->floatTweens_.erase(it);
    };
    tween.OnComplete(forget).OnKill(forget);
    floatTweens_[key] = tween;
  }
}

// The reference is to the live map, so its contents change as tweens start, end or are swept; copy
// it to keep a snapshot.
const std::map<std::string, engine::tween::Tween>& AnimatedRagdollEntity::FloatTweens() const {
  ForgetEndedTweens();
  return floatTweens_;
}

void AnimatedRagdollEntity::ForgetEndedTweens() const {
  std::erase_if(floatTweens_, [](const auto& entry) { return !entry.second.IsActive(); });
}

// A result of 0 can mean either a parameter at 0 or no such parameter.
float AnimatedRagdollEntity::GetStateFloat(const std::string& name) const {
  for (const auto& ref : animators) {
    AnimationController* c = ref.Get();
    if (c != nullptr && AnimatorExtensions::HasParameter(*c, name, AnimationParameterType::Float))
      return c->GetFloat(name);
  }
  return 0.0f;
}

// The return value tells a missing parameter from one that is 0; on false, the caller's variable
// is left untouched.
bool AnimatedRagdollEntity::ReadInt(const std::string& name, int& value) const {
  for (const auto& ref : animators) {
    AnimationController* c = ref.Get();
    if (c != nullptr && AnimatorExtensions::HasParameter(*c, name, AnimationParameterType::Int)) {
      value = c->GetInteger(name);
      return true;
    }
  }
  return false;
}

void AnimatedRagdollEntity::TweenAnimSpeed(float targetSpeed, float t) {
  for (const auto& ref : animators) {
    AnimationController* c = ref.Get();
    if (c == nullptr) continue;
    // On a controller's first speed tween the lookup inserts a default handle. Ended tweens are
    // not swept from this map, so it holds one entry for each controller ever tweened.
    engine::tween::Tween& slot = speedTweens_[c->GetInstanceId()];
    // Killed before the new tween starts, so that two tweens never compete for one controller's
    // speed.
    if (slot.IsActive()) slot.Kill(false);
    slot = engine::tween::AnimationSpeed(*c, targetSpeed, t);
  }
}

void AnimatedRagdollEntity::Play(const std::string& stateName) {
  for (const auto& ref : animators)
    if (AnimationController* c = ref.Get()) c->Play(stateName);
}

void AnimatedRagdollEntity::Play(const std::string& stateName, float pos) {
  for (const auto& ref : animators)
    if (AnimationController* c = ref.Get()) c->Play(stateName, 0, pos);
}

// The handle may belong to a tween that has already ended, so test IsActive before treating it as
// running.
engine::tween::Tween AnimatedRagdollEntity::SpeedTweenOf(
    const engine::AnimationController& controller) const {
  auto it = speedTweens_.find(controller.GetInstanceId());
  return it != speedTweens_.end() ? it->second : engine::tween::Tween();
}

}  // namespace Misc
