/*
 * Resolves the names in an authored controller asset to indices and checks the authored values on
 * the way. Link indexes parameters and clips first, because the states and transitions of the
 * layers are then looked up against those maps. Problems are collected instead of ending the pass,
 * each with a path such as /layers/0/states/2/clip. The Find methods read the maps that Link
 * fills, so they find nothing before it has run, and their results go stale if the lists are
 * changed without linking again.
 */
#include "engine/animation/animation_controller_asset.h"

#include "engine/core/closest_name.h"

namespace engine {
namespace {

// Appends a list position to a path: At("/clips", 2) gives "/clips/2". Nested calls build the
// longer paths.
std::string At(const std::string& base, size_t index) {
  return base + "/" + std::to_string(index);
}

// Whether a condition mode can test a parameter of `type`.
bool ModeFits(AnimationConditionMode mode, AnimationParameterType type) {
  // Without a default case, compilers can warn when a new parameter type is not handled here. A
  // trigger can only be tested for being set, and a float has no equality test.
  switch (type) {
    case AnimationParameterType::Trigger:
      return mode == AnimationConditionMode::If;
    case AnimationParameterType::Bool:
      return mode == AnimationConditionMode::If || mode == AnimationConditionMode::IfNot;
    case AnimationParameterType::Float:
      return mode == AnimationConditionMode::Greater || mode == AnimationConditionMode::Less;
    case AnimationParameterType::Int:
      return mode == AnimationConditionMode::Greater || mode == AnimationConditionMode::Less ||
             mode == AnimationConditionMode::Equals || mode == AnimationConditionMode::NotEqual;
  }
  // Reached only when `type` holds a value outside the enumerators; no mode fits it.
  return false;
}

const char* ModeName(AnimationConditionMode mode) {
  switch (mode) {
    case AnimationConditionMode::If:
      return "If";
    case AnimationConditionMode::IfNot:
      return "IfNot";
    case AnimationConditionMode::Greater:
      return "Greater";
    case AnimationConditionMode::Less:
      return "Less";
    case AnimationConditionMode::Equals:
      return "Equals";
    case AnimationConditionMode::NotEqual:
      return "NotEqual";
  }
  // For a value without an enumerator, such as 5, which the enum skips.
  return "?";
}

}  // namespace

// Can be run again after an edit, since the maps are cleared and filled anew. Indices are written
// even when errors are found, so only an empty result means that every reference was resolved.
std::vector<ContentError> AnimationControllerAsset::Link() {
  std::vector<ContentError> errors;
  auto error = [&errors](std::string path, std::string message) {
    // The first field stays empty because only the path inside the asset is known here.
    errors.push_back({std::string(), std::move(path), std::move(message)});
  };

  parameterIndex_.clear();
  for (size_t i = 0; i < parameters.size(); ++i) {
    const std::string& n = parameters[i].name;
    // An empty name is never indexed. For a duplicate, emplace keeps the first entry: with names
    // a, b, a, the name a stays at 0 and the error points to /parameters/2/name.
    if (n.empty())
      error(At("/parameters", i) + "/name", "a parameter needs a name");
    else if (!parameterIndex_.emplace(n, static_cast<int>(i)).second)
      error(At("/parameters", i) + "/name", "duplicate parameter name '" + n + "'");
  }

  clipIndex_.clear();
  for (size_t c = 0; c < clips.size(); ++c) {
    const AnimationClip& clip = clips[c];
    const std::string base = At("/clips", c);
    if (clip.name.empty())
      error(base + "/name", "a clip needs a name");
    else if (!clipIndex_.emplace(clip.name, static_cast<int>(c)).second)
      error(base + "/name", "duplicate clip name '" + clip.name + "'");
    // A length of 0 is accepted; only negative lengths are reported.
    if (clip.length < 0) error(base + "/length", "the length of a clip cannot be negative");
    for (size_t e = 0; e < clip.events.size(); ++e) {
      const AnimationEvent& ev = clip.events[e];
      if (ev.function.empty())
        error(At(base + "/events", e) + "/function", "an event needs a function");
      // Both ends belong to the clip: with length 2, events at 0 and at 2 pass and one at 2.1 is
      // reported. If the length is negative, every event of the clip is reported too.
      if (ev.time < 0 || ev.time > clip.length)
        error(At(base + "/events", e) + "/time", "the event time " + std::to_string(ev.time) +
                                                     " lies outside the clip (0 to " +
                                                     std::to_string(clip.length) + ")");
    }
    for (size_t k = 0; k < clip.curves.size(); ++k) {
      const TransformCurve& curve = clip.curves[k];
      const std::string cbase = At(base + "/curves", k);
      if (curve.keys.empty()) error(cbase + "/keys", "a curve needs at least one key");
      // Compares each key with the one before it, so equal times pass: 0, 0.5, 0.5 is accepted,
      // while 0, 0.5, 0.2 reports key 2.
      for (size_t j = 1; j < curve.keys.size(); ++j)
        if (curve.keys[j].time < curve.keys[j - 1].time)
          error(At(cbase + "/keys", j) + "/time", "keys must be in increasing time");
    }
  }

  layerIndex_.clear();
  // "did you mean" for a name that is almost one of the layer's states, clips or parameters.
  const auto meant = [](const std::string& given, const std::vector<std::string>& names) {
    const std::string closest = ClosestName(given, names);
    // With no close name the hint is empty, so callers can append it to their message
    // unconditionally.
    return closest.empty() ? std::string() : " (did you mean '" + closest + "'?)";
  };
  const auto stateNames = [](const AnimationLayer& layer) {
    std::vector<std::string> names;
    for (const AnimationState& state : layer.states) names.push_back(state.name);
    return names;
  };
  std::vector<std::string> clipNames;
  for (const AnimationClip& clip : clips) clipNames.push_back(clip.name);
  std::vector<std::string> parameterNames;
  for (const AnimationParameter& parameter : parameters) parameterNames.push_back(parameter.name);
  // Needs the parameter map to be complete. The target is looked up in the given layer only, and
  // the conditions are still checked when the target is missing, so one pass reports both.
  auto linkTransition = [&](AnimationTransition& t, const AnimationLayer& layer,
                            const std::string& base) {
    t.targetIndex = layer.FindState(t.to);
    if (t.targetIndex < 0)
      error(base + "/to", "no state named '" + t.to + "' in layer '" + layer.name + "'" +
                              meant(t.to, stateNames(layer)));
    for (size_t i = 0; i < t.conditions.size(); ++i) {
      AnimationCondition& cond = t.conditions[i];
      const std::string cbase = At(base + "/conditions", i);
      cond.parameterIndex = FindParameter(cond.parameter);
      if (cond.parameterIndex < 0) {
        error(cbase + "/parameter", "no parameter named '" + cond.parameter + "'" +
                                        meant(cond.parameter, parameterNames));
        // The index is -1 here and must not reach the access to `parameters` below.
        continue;
      }
      const AnimationParameterType type = parameters[static_cast<size_t>(cond.parameterIndex)].type;
      if (!ModeFits(cond.mode, type))
        error(cbase + "/mode", std::string("the mode ") + ModeName(cond.mode) +
                                   " cannot test the " + ToString(type) + " parameter '" +
                                   cond.parameter + "'");
    }
  };
  for (size_t l = 0; l < layers.size(); ++l) {
    AnimationLayer& layer = layers[l];
    const std::string base = At("/layers", l);
    // Unlike parameters, clips and states, a layer may have an empty name, but two unnamed layers
    // count as duplicates.
    if (!layerIndex_.emplace(layer.name, static_cast<int>(l)).second)
      error(base + "/name", "duplicate layer name '" + layer.name + "'");
    if (layer.states.empty()) {
      error(base + "/states", "a layer needs at least one state");
      // Skips the rest because there is no state that the default index could point to.
      continue;
    }
    for (size_t s = 0; s < layer.states.size(); ++s) {
      AnimationState& state = layer.states[s];
      const std::string sbase = At(base + "/states", s);
      // A lookup gives one position per name, so when two states share a name, at least one of
      // them gets a position other than its own and is reported.
      if (state.name.empty())
        error(sbase + "/name", "a state needs a name");
      else if (layer.FindState(state.name) != static_cast<int>(s))
        error(sbase + "/name", "duplicate state name '" + state.name + "'");
      // A state without a clip is allowed and gets -1 with no error; -1 is a mistake only when a
      // clip was named.
      state.clipIndex = state.clip.empty() ? -1 : FindClip(state.clip);
      if (!state.clip.empty() && state.clipIndex < 0)
        error(sbase + "/clip", "no clip named '" + state.clip + "'" + meant(state.clip, clipNames));
      for (size_t t = 0; t < state.transitions.size(); ++t)
        linkTransition(state.transitions[t], layer, At(sbase + "/transitions", t));
    }
    for (size_t t = 0; t < layer.anyStateTransitions.size(); ++t)
      linkTransition(layer.anyStateTransitions[t], layer, At(base + "/anyStateTransitions", t));
    // No authored default means the first state. An unknown name is reported and then also falls
    // back to 0, which is a valid index because the layer has at least one state by now.
    layer.defaultIndex = layer.defaultState.empty() ? 0 : layer.FindState(layer.defaultState);
    if (layer.defaultIndex < 0) {
      error(base + "/defaultState", "no state named '" + layer.defaultState + "'" +
                                        meant(layer.defaultState, stateNames(layer)));
      layer.defaultIndex = 0;
    }
  }
  return errors;
}

// Returns a position in `parameters`, or -1 for an unknown name, which callers must test before
// indexing.
int AnimationControllerAsset::FindParameter(const std::string& parameterName) const {
  auto it = parameterIndex_.find(parameterName);
  return it == parameterIndex_.end() ? -1 : it->second;
}

int AnimationControllerAsset::FindClip(const std::string& clipName) const {
  auto it = clipIndex_.find(clipName);
  return it == clipIndex_.end() ? -1 : it->second;
}

int AnimationControllerAsset::FindLayer(const std::string& layerName) const {
  auto it = layerIndex_.find(layerName);
  return it == layerIndex_.end() ? -1 : it->second;
}

}  // namespace engine
