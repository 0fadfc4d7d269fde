#pragma once
// AnimationController: plays an authored AnimationControllerAsset on its scene object.
//
// Parameters: typed values (float, int, bool, trigger) named exactly as the asset declares them;
// lookups match letter case exactly. Reading or writing a name the asset does not declare, or a
// parameter of another kind, logs a warning ("Parameter 'x' does not exist" / "Parameter 'x' is
// a bool, not a float") and changes nothing (reads give 0 / false). Code that wants to test
// names without regard to case walks GetParameters() itself.
//
// States: every layer is in one state at a time. In the engine's animation phase, each enabled
// controller on an active object advances every layer by the frame's delta (scaled time, or
// real time with `unscaledTime`) times `speed` times the state's speed, then:
//   1. fires the clip's events whose time was reached, in time order, on the controller's own
//      scene object (a looping clip fires them again every loop; a clip that does not loop
//      fires each once per entry of the state). An event at the state's starting time fires on
//      the state's first advance.
//   2. tests transitions, any-state ones first, then the state's own, in order; the first whose
//      conditions all hold and, with an exit time, whose exit time was reached in this advance
//      is taken (at most one transition per layer per advance). The triggers it tests are
//      consumed; the target state starts at the transition's offset. An exit time below 1 on a
//      looping clip is reached once per loop; otherwise once, and for a clip that does not
//      loop it then stays reached while the state holds its last pose.
//   3. applies the transform curves of every layer's current state, later layers last.
// A disabled controller, or one on an inactive object, does not advance: its states, times
// and triggers wait. Play() jumps to a state at once, without blending.

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_controller_asset.h"
#include "engine/animation/animation_state_info.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class AnimationController : public Behaviour {
 public:
  /// Play(): when given as the normalised time, a state that is already current keeps its time
  /// and any other state starts at 0.
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  AnimationController();
  ~AnimationController() override;

  // ---- authored -----------------------------------------------------------------------------
  /// The controller asset (shared). Changing it through SetController resets the run-time state.
  std::shared_ptr<const AnimationControllerAsset> controller;
  /// Playback speed: a multiplier of time for every layer (0 freezes the pose, events and exit
  /// times; transitions on conditions still happen).
  float speed = 1;
  /// Advance in real time instead of scaled time.
  bool unscaledTime = false;

  // ---- asset ---------------------------------------------------------------------------------
  /// Replaces the asset and resets parameters to their defaults and layers to their start states.
  void SetController(std::shared_ptr<const AnimationControllerAsset> asset);
  const AnimationControllerAsset* GetController() const { return controller.get(); }
  /// Parameters to their defaults, triggers unset, every layer at the start of its start state.
  void Rebind();

  // ---- parameters ----------------------------------------------------------------------------
  /// The declared parameters (name and kind), in asset order; empty without an asset.
  const std::vector<AnimationParameter>& GetParameters() const;
  int GetParameterCount() const { return static_cast<int>(GetParameters().size()); }
  /// Whether a parameter of exactly that name (and kind) is declared.
  bool HasParameter(const std::string& name) const;
  bool HasParameter(const std::string& name, AnimationParameterType type) const;

  float GetFloat(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  int GetInteger(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  bool GetBool(const std::string& name) const;
  void SetBool(const std::string& name, bool value);
  /// Sets a trigger; it stays set until a transition that tests it is taken, or ResetTrigger.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;

  // ---- playback ------------------------------------------------------------------------------
  float GetSpeed() const { return speed; }
  void SetSpeed(float value) { speed = value; }

  /// Jumps to state `stateName` of layer `layer` (-1: the first layer that has such a state) at
  /// `normalizedTime` (0: start of the clip, 1: its end). An unknown state or layer logs a
  /// warning and changes nothing. Events at the starting time fire on the next advance.
  void Play(const std::string& stateName, int layer = -1, float normalizedTime = kKeepTime);

  int GetLayerCount() const;
  /// Index of the layer named exactly `name`, or -1.
  int GetLayerIndex(const std::string& name) const;
  /// What layer `layer` plays now (an empty info for an unknown layer).
  AnimationStateInfo GetCurrentStateInfo(int layer) const;
  /// Whether layer `layer` has a state named exactly `name`.
  bool HasState(int layer, const std::string& name) const;

  /// Advances every layer by `deltaTime` seconds times `speed` (the animation phase calls it with
  /// the frame's delta; tools and tests may call it directly).
  void Advance(float deltaTime);

  void Awake() override;
  void OnEnable() override;

 private:
  struct Layer;
  struct Value;

  void EnsureRuntime() const;
  const AnimationParameter* Lookup(const std::string& name, AnimationParameterType type,
                                   int& index) const;
  void EnterState(int layer, int state, float normalizedTime) const;
  void AdvanceLayer(int layer, float deltaTime);
  bool TryTransitions(int layer, double prevNormalized, double nextNormalized);
  bool ConditionsHold(const AnimationTransition& transition) const;
  void FireEvents(int layer, double fromTime, double toTime, bool includeStart);
  void ApplyCurves();

  // Run-time state, rebuilt whenever the asset changes (mutable: built lazily on first use,
  // also from const readers, since a copied controller receives its asset by field copy).
  mutable std::shared_ptr<const AnimationControllerAsset> runtimeAsset_;
  mutable std::vector<Value> values_;
  mutable std::vector<Layer> layers_;
};

}  // namespace engine
