#pragma once
// AnimationControllerAsset: an authored animation controller: typed parameters with defaults,
// layers of states, and the clips that the states play. One asset is shared, read-only, by
// every AnimationController that uses it; the run-time values live in each controller.
//
// JSON (inline in a component's "controller" field, or a file of its own named by path there):
//   {"name": "Enemy",
//    "parameters": [{"name": "Movement", "type": "Int", "defaultInt": 0},
//                   {"name": "SeePlayer", "type": "Trigger"}],
//    "layers": [{"name": "Base", "defaultState": "Idle",
//                "states": [{"name": "Idle", "clip": "Idle",
//                            "transitions": [{"to": "Aim",
//                                             "conditions": [{"parameter": "SeePlayer"}]}]},
//                           {"name": "Aim", "clip": "Aim"}],
//                "anyStateTransitions": []}],
//    "clips": [{"name": "Idle", "length": 1, "loop": true},
//              {"name": "Aim", "length": 0.5,
//               "events": [{"time": 0.5, "function": "Steady"}],
//               "curves": [{"path": "Head", "property": "LocalRotation",
//                           "keys": [{"time": 0, "value": [0, 0, 0]},
//                                    {"time": 0.5, "value": [0, 30, 0]}]}]}]}
// Enumerations are written by name: parameter types Float, Int, Bool, Trigger; condition modes
// If, IfNot, Greater, Less, Equals, NotEqual; curve properties LocalPosition, LocalRotation,
// LocalScale; interpolations Linear, Constant, Smooth.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_layer.h"
#include "engine/animation/animation_parameter.h"
#include "engine/reflect/content_error.h"

namespace engine {

class AnimationControllerAsset {
 public:
  std::string name;
  std::vector<AnimationParameter> parameters;
  std::vector<AnimationLayer> layers;
  std::vector<AnimationClip> clips;

  /// Resolves every name (states, clips, parameters) to its index and checks the asset: unique
  /// parameter, state and clip names, known targets, conditions that fit their parameter's
  /// kind, keys in increasing time. Returns the problems with JSON paths relative to the asset
  /// (the file is left empty); the asset is usable only when none are returned.
  std::vector<ContentError> Link();

  /// Index of the parameter named exactly `name`, or -1.
  int FindParameter(const std::string& name) const;
  /// Index of the clip named exactly `name`, or -1.
  int FindClip(const std::string& name) const;
  /// Index of the layer named exactly `name`, or -1.
  int FindLayer(const std::string& name) const;

 private:
  std::unordered_map<std::string, int> parameterIndex_;
  std::unordered_map<std::string, int> clipIndex_;
  std::unordered_map<std::string, int> layerIndex_;
};

}  // namespace engine
