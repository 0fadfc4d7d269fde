#pragma once
// AnimatedRagdollEntity: the actor base of the player's character and of every enemy. An actor
// may carry several animation controllers (body, weapon, held props); it drives them as one:
// every parameter write goes to each controller that declares the parameter (tested without
// regard to letter case, written with the caller's text), every read comes from the first that
// declares it, and playback calls reach all of them. At wake-up it gathers the animation events
// of its controllers into one root listener and starts animated.

#include <map>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/animation/animation_controller.h"
#include "engine/animation/animation_parameter.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "game/enemies/ragdoll_base.h"
#include "game/player/animation_event_listener.h"

namespace Misc {

class AnimatedRagdollEntity : public RagdollBase {
 public:
  // ---- authored -----------------------------------------------------------------------------
  /// The root listener of the actor's animation events; one is added to the actor's object at
  /// wake-up when unset.
  engine::Ref<AnimationEventListener> eventListener;
  /// The controllers the actor drives, in order. When empty at wake-up, every controller of the
  /// object and its active descendants is taken, in hierarchy order.
  std::vector<engine::Ref<engine::AnimationController>> animators;

  // ---- parameters ---------------------------------------------------------------------------
  void SetStateBool(const std::string& name, bool val);
  void StateTrigger(const std::string& name);
  void SetStateInt(const std::string& name, int val);
  /// Writes an enumeration's value to the integer parameter `name`.
  template <class T>
  void SetState(const std::string& name, T val) {
    static_assert(std::is_enum_v<T>, "SetState takes an enumeration");
    SetStateInt(name, static_cast<int>(val));
  }
  /// Tweens the float parameter `name` of each controller that has it from its value to
  /// `target` over `time` seconds (scaled time, the default easing). A tween still running for
  /// the same parameter of the same controller is killed first, so the value goes on from
  /// wherever it stopped.
  void StateTweenFloat(const std::string& name, float target, float time);
  /// The float parameter of the first controller that has it; 0 when none has.
  float GetStateFloat(const std::string& name) const;
  /// The integer parameter of the first controller that has it, as a T; T's zero when none has.
  template <class T>
  T GetState(const std::string& name) const {
    int value = 0;
    return ReadInt(name, value) ? static_cast<T>(value) : T{};
  }

  // ---- playback -----------------------------------------------------------------------------
  /// Tweens every controller's playback speed from its value to `targetSpeed` over `t` seconds,
  /// killing that controller's previous speed tween first.
  void TweenAnimSpeed(float targetSpeed, float t);
  /// Every controller plays `stateName` with the controller's defaults for layer and time.
  void Play(const std::string& stateName);
  /// Every controller plays `stateName` on layer 0 at normalised time `pos`.
  void Play(const std::string& stateName, float pos);

  // ---- run-time state -----------------------------------------------------------------------
  /// Running float tweens by parameter name followed by the controller's instance id. A tween
  /// leaves the record however it ends: completed, killed, or dead with its controller.
  const std::map<std::string, engine::tween::Tween>& FloatTweens() const;
  /// The latest speed tween started for `controller` (a default handle when there was none).
  engine::tween::Tween SpeedTweenOf(const engine::AnimationController& controller) const;

 protected:
  /// Disables the controllers when ragdolling, enables them when animated.
  void OnRagdollSwitch(bool ragdoll) override;
  /// The listener, the controllers and their event relays, then Ragdoll(false). Derived actors
  /// call it first.
  void Awake() override;

 private:
  bool ReadInt(const std::string& name, int& value) const;
  /// Drops the entries of tweens that are no longer active. Completion and kill remove their
  /// keys through hooks; a tween that dies with its controller runs no hook, so the record is
  /// swept whenever it is read or written.
  void ForgetEndedTweens() const;

  mutable std::map<std::string, engine::tween::Tween> floatTweens_;
  std::unordered_map<int, engine::tween::Tween> speedTweens_;
};

}  // namespace Misc
