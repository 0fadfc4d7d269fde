#pragma once
// ShaderLibrary: the shaders materials may name, each with the properties it understands and
// their defaults. Built in:
//   "Standard"  _Color white, _EmissionColor black
//   "Body"      as Standard, plus _Mono 0 (the blend factor of the character shaders)
//   "Rock"      as Standard (front ends draw it rough and mottled)
//   "Ice"       as Standard (front ends draw it translucent and frosted)
//   "Unlit"     _Color white
//   "Particle"  _Color white
// Front ends and games may add more at start-up.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct ShaderInfo {
  std::string name;
  std::vector<std::pair<std::string, float>> floats;
  std::vector<std::pair<std::string, Color>> colors;
};

class ShaderLibrary {
 public:
  /// The shader named `name`, or null.
  static const ShaderInfo* Find(const std::string& name);
  /// Adds or replaces a shader.
  static void Add(ShaderInfo shader);
  /// Names of every shader, in alphabetical order.
  static std::vector<std::string> Names();
};

}  // namespace engine
