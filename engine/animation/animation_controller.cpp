/*
 * Runs the layered state machine of a controller: each advance moves every layer's clock, sends
 * the clip events passed on the way, takes at most one transition per layer and finally writes the
 * curves to transforms. Parameter values and layer states live in arrays parallel to the asset's
 * lists, so an index linked into the asset also addresses the run-time data. These arrays are
 * built lazily by EnsureRuntime, which entry points that touch them call first. Event receivers
 * can run arbitrary code in the middle of an advance, so the code after a send checks that the
 * controller, asset and state are still the same.
 */
#include "engine/animation/animation_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_system.h"
#include "engine/core/escape_control.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"
#include "engine/runtime/engine.h"

namespace engine {

// The names in the warnings below come from content (controller assets, object names, callback
// arguments) and are escaped so that none can put a control code into the log.

struct AnimationController::Value {
  // Every parameter has all three fields, and its declared type decides which one is read and
  // written. Float and int values are kept apart, so a large int is not rounded through a float.
  float f = 0;
  int i = 0;
  bool b = false;  // bool value, or whether a trigger is set
};

struct AnimationController::Layer {
  // Index into the asset layer's states. It stays -1 for a layer without states, and such a layer
  // is skipped when advancing and posing.
  int state = -1;
  /// Seconds of clip time since the state started (not wrapped). A double, so that a state that
  /// loops for days still advances by every frame and places every loop exactly.
  double time = 0;
  /// The state has not advanced yet: events at its starting time are still due.
  bool fresh = true;
  /// Changes with every state change, so that event callbacks that jump states are noticed.
  unsigned generation = 0;
  /// Curve targets of the current state's clip, resolved on first use.
  std::vector<Ref<Transform>> targets;
  // Separate from `targets` being empty, so that a path that finds nothing is looked up and warned
  // about once per entry of the state, not on every frame.
  bool targetsResolved = false;
};

namespace {

// A state without a clip gives null; callers then treat it as one second long and not looping. The
// pointer leads into the asset and is valid only while the asset is alive.
const AnimationClip* ClipOf(const AnimationControllerAsset& asset, const AnimationState& state) {
  return state.clipIndex >= 0 ? &asset.clips[static_cast<size_t>(state.clipIndex)] : nullptr;
}

float LengthOf(const AnimationClip* clip) {
  return clip != nullptr ? clip->EffectiveLength() : 1.0f;
}

// The descendant of `root` at `path` ("" is the root itself; "A/B" is child B of child A).
Transform* Resolve(Transform& root, const std::string& path) {
  // Walks down one name at a time and stops at the first name that is not found, returning null.
  // Empty parts are skipped, so "A//B" leads to the same object as "A/B".
  Transform* at = &root;
  size_t start = 0;
  while (at != nullptr && start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) at = at->Find(path.substr(start, end - start));
    start = end + 1;
  }
  return at;
}

// Whether the exit time `exit` was reached while the normalised time went from `from` to `to`.
bool ExitReached(double exit, double from, double to, bool loop) {
  // Only the latest occurrence up to `to` needs a test, since earlier ones lie further back. With
  // exit 0.75, going from 2.5 to 3.0 gives k = 2 and 2.75 > 2.5, so it is reached; going from 2.8
  // to 3.2 also gives k = 2, but 2.75 is already behind.
  if (loop && exit < 1) {
    // Reached once per loop: is there a whole k >= 0 with from < exit + k <= to?
    const double k = std::floor(to - exit);
    return k >= 0 && exit + k > from;
  }
  // Without looping the test ignores `from`, so a condition that becomes true long after the exit
  // time can still take the transition. A looping clip with an exit of 1 or more gets a single
  // crossing: `from` is excluded and `to` included, so two adjoining advances do not both count
  // it.
  if (!loop) return to >= exit;
  return from < exit && exit <= to;
}

// Bounds the list built for a looping clip when a step spans very many loops: a 0.001 second clip
// advanced by 10 seconds would otherwise queue about 10000 occurrences of each event.
constexpr int kMaxEventsPerAdvance = 1000;

std::string WithArticle(AnimationParameterType type) {
  return std::string(type == AnimationParameterType::Int ? "an " : "a ") + ToString(type);
}

}  // namespace

// Defined here and not in the header, because the vectors of Value and Layer need the complete
// types to be built and destroyed.
AnimationController::AnimationController() = default;
AnimationController::~AnimationController() = default;

// The run-time state is dropped by hand because EnsureRuntime compares pointers only: setting the
// same asset again would otherwise reset nothing.
void AnimationController::SetController(std::shared_ptr<const AnimationControllerAsset> asset) {
  controller = std::move(asset);
  runtimeAsset_.reset();
  values_.clear();
  layers_.clear();
  EnsureRuntime();
}

// Cheap when nothing changed, as it is one pointer comparison. It also catches an asset assigned
// directly to the public `controller` field. It is const, and works on mutable members, so that
// getters can trigger the build.
void AnimationController::EnsureRuntime() const {
  if (runtimeAsset_ == controller) return;
  runtimeAsset_ = controller;
  values_.clear();
  layers_.clear();
  if (!controller) return;
  values_.resize(controller->parameters.size());
  layers_.resize(controller->layers.size());
  for (size_t i = 0; i < controller->parameters.size(); ++i) {
    const AnimationParameter& p = controller->parameters[i];
    values_[i].f = p.defaultFloat;
    values_[i].i = p.defaultInt;
    // A trigger starts unset even if the asset carries a default bool for it.
    values_[i].b = p.type == AnimationParameterType::Bool && p.defaultBool;
  }
  for (size_t l = 0; l < layers_.size(); ++l) {
    const AnimationLayer& layer = controller->layers[l];
    // The default index is used unchecked: linking leaves it valid for a layer that has states. A
    // layer without states keeps state -1.
    if (!layer.states.empty()) EnterState(static_cast<int>(l), layer.defaultIndex, 0);
  }
}

// Forgetting the asset makes the comparison in EnsureRuntime fail, so a controller that has an
// asset is rebuilt from its defaults.
void AnimationController::Rebind() {
  runtimeAsset_.reset();
  EnsureRuntime();
}

const std::vector<AnimationParameter>& AnimationController::GetParameters() const {
  static const std::vector<AnimationParameter> kNone;
  return controller ? controller->parameters : kNone;
}

bool AnimationController::HasParameter(const std::string& name) const {
  return controller && controller->FindParameter(name) >= 0;
}

bool AnimationController::HasParameter(const std::string& name, AnimationParameterType type) const {
  if (!controller) return false;
  const int index = controller->FindParameter(name);
  return index >= 0 && controller->parameters[static_cast<size_t>(index)].type == type;
}

// Shared gate of the typed getters and setters. A non-null result guarantees that `index` is valid
// for `values_` too, because the run-time arrays are brought up to date before the search. On a
// type mismatch `index` is set but the result is null, so callers must test the pointer.
const AnimationParameter* AnimationController::Lookup(const std::string& name,
                                                      AnimationParameterType type,
                                                      int& index) const {
  EnsureRuntime();
  index = controller ? controller->FindParameter(name) : -1;
  if (index < 0) {
    Log::Warning("Parameter '" + EscapeControlCharacters(name) + "' does not exist", this);
    return nullptr;
  }
  const AnimationParameter& p = controller->parameters[static_cast<size_t>(index)];
  if (p.type != type) {
    Log::Warning("Parameter '" + EscapeControlCharacters(name) + "' is " + WithArticle(p.type) +
                     ", not " + WithArticle(type),
                 this);
    return nullptr;
  }
  return &p;
}

float AnimationController::GetFloat(const std::string& name) const {
  int i = -1;
  if (!Lookup(name, AnimationParameterType::Float, i)) return 0;
  return values_[static_cast<size_t>(i)].f;
}

void AnimationController::SetFloat(const std::string& name, float value) {
  int i = -1;
  if (Lookup(name, AnimationParameterType::Float, i)) values_[static_cast<size_t>(i)].f = value;
}

int AnimationController::GetInteger(const std::string& name) const {
  int i = -1;
  if (!Lookup(name, AnimationParameterType::Int, i)) return 0;
  return values_[static_cast<size_t>(i)].i;
}

void AnimationController::SetInteger(const std::string& name, int value) {
  int i = -1;
  if (Lookup(name, AnimationParameterType::Int, i)) values_[static_cast<size_t>(i)].i = value;
}

bool AnimationController::GetBool(const std::string& name) const {
  int i = -1;
  if (!Lookup(name, AnimationParameterType::Bool, i)) return false;
  return values_[static_cast<size_t>(i)].b;
}

void AnimationController::SetBool(const std::string& name, bool value) {
  int i = -1;
  if (Lookup(name, AnimationParameterType::Bool, i)) values_[static_cast<size_t>(i)].b = value;
}

// Uses the same bool field as a bool parameter, which lets the If condition test both kinds alike.
// Setting a trigger that is already set has no further effect: it is a flag, not a count.
void AnimationController::SetTrigger(const std::string& name) {
  int i = -1;
  if (Lookup(name, AnimationParameterType::Trigger, i)) values_[static_cast<size_t>(i)].b = true;
}

void AnimationController::ResetTrigger(const std::string& name) {
  int i = -1;
  if (Lookup(name, AnimationParameterType::Trigger, i)) values_[static_cast<size_t>(i)].b = false;
}

bool AnimationController::IsTriggerSet(const std::string& name) const {
  int i = -1;
  if (!Lookup(name, AnimationParameterType::Trigger, i)) return false;
  return values_[static_cast<size_t>(i)].b;
}

int AnimationController::GetLayerCount() const {
  return controller ? static_cast<int>(controller->layers.size()) : 0;
}

int AnimationController::GetLayerIndex(const std::string& name) const {
  return controller ? controller->FindLayer(name) : -1;
}

bool AnimationController::HasState(int layer, const std::string& name) const {
  if (layer < 0 || layer >= GetLayerCount()) return false;
  return controller->layers[static_cast<size_t>(layer)].FindState(name) >= 0;
}

// The normalised time is not wrapped: 5 seconds into a looping clip of 2 seconds gives 2.5,
// halfway through the third loop. A caller that wants the place within the loop takes the
// fraction.
AnimationStateInfo AnimationController::GetCurrentStateInfo(int layer) const {
  EnsureRuntime();
  AnimationStateInfo info;
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return info;
  const Layer& rt = layers_[static_cast<size_t>(layer)];
  if (rt.state < 0) return info;
  const AnimationState& state =
      controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(rt.state)];
  const AnimationClip* clip = ClipOf(*controller, state);
  info.name = state.name;
  info.stateIndex = rt.state;
  info.length = LengthOf(clip);
  info.loop = clip != nullptr && clip->loop;
  info.normalizedTime = static_cast<float>(rt.time / info.length);
  return info;
}

// The one place where a layer changes state, used for start states, Play and transitions.
// `normalizedTime` is scaled by the new state's clip length, so 0.25 on a 2 second clip starts at
// 0.5 seconds. Both indices must be valid. The old curve targets are dropped because they belong
// to the former clip's curves.
void AnimationController::EnterState(int layer, int state, float normalizedTime) const {
  Layer& rt = layers_[static_cast<size_t>(layer)];
  const AnimationState& s =
      controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
  rt.state = state;
  rt.time = static_cast<double>(normalizedTime) * LengthOf(ClipOf(*controller, s));
  rt.fresh = true;
  ++rt.generation;
  rt.targets.clear();
  rt.targetsResolved = false;
}

void AnimationController::Play(const std::string& stateName, int layer, float normalizedTime) {
  EnsureRuntime();
  int found = -1;
  int state = -1;
  if (controller) {
    if (layer < 0) {
      // The search stops at the first layer with a match, so `state` and `found` always belong
      // together when the loop ends with a hit.
      for (size_t l = 0; l < controller->layers.size() && found < 0; ++l) {
        state = controller->layers[l].FindState(stateName);
        if (state >= 0) found = static_cast<int>(l);
      }
    } else if (layer < GetLayerCount()) {
      state = controller->layers[static_cast<size_t>(layer)].FindState(stateName);
      if (state >= 0) found = layer;
    }
  }
  if (found < 0) {
    Log::Warning("State '" + EscapeControlCharacters(stateName) + "' could not be found" +
                     (layer >= 0 ? " on layer " + std::to_string(layer) : std::string()),
                 this);
    return;
  }
  // Asking for the current state without a time leaves it untouched, so calling Play every frame
  // does not restart it. An explicit time, even 0, enters the state again, and its starting events
  // become due once more.
  if (normalizedTime == kKeepTime) {
    if (layers_[static_cast<size_t>(found)].state == state) return;
    normalizedTime = 0;
  }
  EnterState(found, state, normalizedTime);
}

// All conditions must hold, so a transition without conditions passes at once. An unlinked
// condition fails the whole transition.
bool AnimationController::ConditionsHold(const AnimationTransition& transition) const {
  for (const AnimationCondition& c : transition.conditions) {
    if (c.parameterIndex < 0) return false;
    const Value& v = values_[static_cast<size_t>(c.parameterIndex)];
    const AnimationParameterType type =
        controller->parameters[static_cast<size_t>(c.parameterIndex)].type;
    const bool isInt = type == AnimationParameterType::Int;
    const float number = isInt ? static_cast<float>(v.i) : v.f;
    // Only Equals and NotEqual use the rounded value, where halves go away from zero: 2.5 becomes
    // 3. Greater and Less compare with the threshold as authored, so an int of 3 is greater than
    // 2.5.
    const int threshold = static_cast<int>(std::lround(c.threshold));
    bool holds = false;
    switch (c.mode) {
      case AnimationConditionMode::If:
        holds = v.b;
        break;
      case AnimationConditionMode::IfNot:
        holds = !v.b;
        break;
      case AnimationConditionMode::Greater:
        holds = number > c.threshold;
        break;
      case AnimationConditionMode::Less:
        holds = number < c.threshold;
        break;
      case AnimationConditionMode::Equals:
        holds = isInt && v.i == threshold;
        break;
      case AnimationConditionMode::NotEqual:
        holds = isInt && v.i != threshold;
        break;
    }
    if (!holds) return false;
  }
  return true;
}

// The normalised times bound the advance just made and serve only the exit time tests. Returns
// whether the layer entered a state.
bool AnimationController::TryTransitions(int layer, double prevNormalized, double nextNormalized) {
  Layer& rt = layers_[static_cast<size_t>(layer)];
  const AnimationLayer& def = controller->layers[static_cast<size_t>(layer)];
  const AnimationState& state = def.states[static_cast<size_t>(rt.state)];
  const AnimationClip* clip = ClipOf(*controller, state);
  const bool loop = clip != nullptr && clip->loop;

  auto eligible = [&](const AnimationTransition& t) {
    if (t.targetIndex < 0) return false;
    if (t.hasExitTime && !ExitReached(t.exitTime, prevNormalized, nextNormalized, loop))
      return false;
    return ConditionsHold(t);
  };
  const AnimationTransition* taken = nullptr;
  for (const AnimationTransition& t : def.anyStateTransitions) {
    // This guard covers any-state transitions only; a state's own transition may lead back to
    // itself and restarts it.
    if (!t.canTransitionToSelf && t.targetIndex == rt.state) continue;
    if (eligible(t)) {
      taken = &t;
      break;
    }
  }
  if (taken == nullptr) {
    for (const AnimationTransition& t : state.transitions) {
      if (eligible(t)) {
        taken = &t;
        break;
      }
    }
  }
  if (taken == nullptr) return false;
  // Only the transition taken consumes its triggers. One that failed on another condition leaves
  // them set for later advances. The parameter indices need no check here, because ConditionsHold
  // has already refused negative ones.
  for (const AnimationCondition& c : taken->conditions) {
    if (controller->parameters[static_cast<size_t>(c.parameterIndex)].type ==
        AnimationParameterType::Trigger)
      values_[static_cast<size_t>(c.parameterIndex)].b = false;
  }
  // The new state starts exactly at the offset; the part of the frame left after the exit time is
  // not carried over.
  EnterState(layer, taken->targetIndex, taken->offset);
  return true;
}

// The window excludes `fromTime` and includes `toTime`, so adjoining advances send an event on
// their border once. `includeStart` adds the lower border for a state that has just been entered.
// Playing backwards sends nothing.
void AnimationController::FireEvents(int layer, double fromTime, double toTime, bool includeStart) {
  const Layer& rt = layers_[static_cast<size_t>(layer)];
  const AnimationState& state =
      controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(rt.state)];
  const AnimationClip* clip = ClipOf(*controller, state);
  if (clip == nullptr || clip->events.empty() || toTime < fromTime) return;

  // Every occurrence of an event in the window, as (clip time, event index). Loops are counted
  // in a whole number, which goes up by one on every step however many loops lie behind.
  std::vector<std::pair<double, size_t>> due;
  const double length = clip->EffectiveLength();
  for (size_t e = 0; e < clip->events.size(); ++e) {
    const double t = clip->events[e].time;
    auto inWindow = [&](double at) {
      return (at > fromTime && at <= toTime) || (includeStart && at == fromTime);
    };
    if (!clip->loop) {
      if (inWindow(t)) due.emplace_back(t, e);
      continue;
    }
    // Starts near the window instead of at loop 0. With length 2, an event at 0.5 and a window
    // from 4.4 to 6.6, the first loop is floor(3.9 / 2) = 1. Its time 2.5 is too early, then 4.5
    // and 6.5 are queued, and 8.5 ends the search.
    const auto firstLoop =
        static_cast<long long>(std::max(0.0, std::floor((fromTime - t) / length)));
    for (long long k = firstLoop; due.size() < kMaxEventsPerAdvance; ++k) {
      const double at = t + static_cast<double>(k) * length;
      if (at > toTime) break;
      if (inWindow(at)) due.emplace_back(at, e);
    }
  }
  // Occurrences were gathered event by event, so they must be put in time order. The stable sort
  // keeps the clip's own order for events at the same time.
  std::stable_sort(due.begin(), due.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });

  // Receivers may change this controller (jump states, swap the asset) or destroy it: stop at
  // the first sign of either.
  const std::shared_ptr<ObjectControl> self = Control();
  // This copy also keeps the asset alive, and with it `clip` and the event being sent, if a
  // receiver replaces the controller's asset.
  const auto asset = controller;
  const unsigned generation = rt.generation;
  for (const auto& [at, index] : due) {
    const AnimationEvent& ev = clip->events[index];
    const int receivers =
        TypeRegistry::Global().SendMessage(GetSceneObject(), ev.function, ev.arg.value);
    if (receivers == 0)
      Log::Warning("Animation event '" + EscapeControlCharacters(ev.function) +
                       "' has no receiver on " +
                       EscapeControlCharacters(GetSceneObject().GetName()),
                   this);
    // The order of the tests matters: members may be read only if the controller is alive, and the
    // layer index is known to fit only while the asset is unchanged. The layer is looked up again
    // because a rebuild would leave `rt` dangling.
    if (!IsAlive(self) || runtimeAsset_ != asset ||
        layers_[static_cast<size_t>(layer)].generation != generation)
      return;
  }
}

void AnimationController::AdvanceLayer(int layer, float deltaTime) {
  Layer& rt = layers_[static_cast<size_t>(layer)];
  if (rt.state < 0) return;
  const AnimationState& state =
      controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(rt.state)];
  const AnimationClip* clip = ClipOf(*controller, state);
  const double length = LengthOf(clip);
  const double from = rt.time;
  double to = from + static_cast<double>(deltaTime) * state.speed;
  // A clip that does not loop stops at 0 when played backwards, while a looping one may go
  // negative. There is no upper limit, so time runs on past the end and exit times above 1 can be
  // reached.
  if (to < 0 && !(clip != nullptr && clip->loop)) to = 0;
  // Time and `fresh` are stored before events are sent, so receivers read the new time and a Play
  // made by one of them is not overwritten afterwards.
  rt.time = to;
  const bool includeStart = rt.fresh;
  rt.fresh = false;

  const std::shared_ptr<ObjectControl> self = Control();
  const auto asset = controller;
  const unsigned generation = rt.generation;
  FireEvents(layer, from, to, includeStart);
  // If a receiver has already changed the state, `from` and `to` describe the old one, so
  // transitions are not tested.
  if (!IsAlive(self) || runtimeAsset_ != asset ||
      layers_[static_cast<size_t>(layer)].generation != generation)
    return;
  TryTransitions(layer, from / length, to / length);
}

// Poses the state that is current after events and transitions, so a state entered in this advance
// shows at once.
void AnimationController::ApplyCurves() {
  for (size_t l = 0; l < layers_.size(); ++l) {
    Layer& rt = layers_[l];
    if (rt.state < 0) continue;
    const AnimationState& state = controller->layers[l].states[static_cast<size_t>(rt.state)];
    const AnimationClip* clip = ClipOf(*controller, state);
    if (clip == nullptr || clip->curves.empty()) continue;
    if (!rt.targetsResolved) {
      rt.targets.clear();
      for (const TransformCurve& curve : clip->curves) {
        Transform* target = Resolve(GetTransform(), curve.path);
        if (target == nullptr)
          Log::Warning("Animation curve path '" + EscapeControlCharacters(curve.path) +
                           "' of clip '" + EscapeControlCharacters(clip->name) +
                           "' finds no object under " +
                           EscapeControlCharacters(GetSceneObject().GetName()),
                       this);
        // Null results are stored as well, because targets and curves are matched by position.
        rt.targets.emplace_back(target);
      }
      rt.targetsResolved = true;
    }
    // Wrapping with floor also handles negative times: with length 2, both 5.5 and -0.5 give 1.5.
    // A looping clip of length 0 takes the clamp branch, which avoids a division by zero and
    // samples at 0.
    double time = rt.time;
    if (clip->loop && clip->length > 0)
      time = time - std::floor(time / clip->length) * clip->length;
    else
      time = std::clamp(time, 0.0, static_cast<double>(clip->length));
    const auto t = static_cast<float>(time);
    for (size_t c = 0; c < clip->curves.size(); ++c) {
      Transform* target = rt.targets[c].Get();
      if (target == nullptr) continue;
      const TransformCurve& curve = clip->curves[c];
      switch (curve.property) {
        case CurveProperty::LocalPosition:
          target->SetLocalPosition(curve.Evaluate(t));
          break;
        case CurveProperty::LocalRotation:
          target->SetLocalRotation(curve.EvaluateRotation(t));
          break;
        case CurveProperty::LocalScale:
          target->SetLocalScale(curve.Evaluate(t));
          break;
      }
    }
  }
}

void AnimationController::Advance(float deltaTime) {
  EnsureRuntime();
  if (!controller) return;
  const std::shared_ptr<ObjectControl> self = Control();
  const auto asset = controller;
  const float delta = deltaTime * speed;
  // Curves wait until every layer has advanced. An early return leaves the pose alone, since
  // `layers_` may by then belong to another asset or be gone.
  for (size_t l = 0; l < layers_.size(); ++l) {
    AdvanceLayer(static_cast<int>(l), delta);
    if (!IsAlive(self) || runtimeAsset_ != asset) return;
  }
  ApplyCurves();
}

void AnimationController::Awake() {
  EnsureRuntime();
}

void AnimationController::OnEnable() {
  // Without a current engine the controller is not added to the system, but Advance can still be
  // called directly.
  if (Engine* engine = Engine::TryCurrent()) engine->GetSystem<AnimationSystem>().Add(*this);
}

}  // namespace engine
