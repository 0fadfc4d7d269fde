#pragma once
// Material: the surface settings a renderer draws with: a shader name and named float and colour
// properties. A material declares the properties its shader understands (the shader's defaults,
// see ShaderLibrary, plus any authored ones); HasProperty answers for those. Setting a property
// the material does not declare stores the value (Get returns it) but does not declare it.
//
// Property ids: PropertyToId turns a name into a process-wide integer id, the same for the same
// name for the life of the process, so callers may keep ids in statics.
//
// Materials are objects: a Ref<Material> reads as empty once the material is gone (each renderer
// owns its own materials; copies of a renderer get copies of them).
//
// JSON (an entry of a renderer's "materials"): a shader name alone, "Body", or
//   {"name": "Skin", "shader": "Body", "color": [1, 1, 1, 1],
//    "floats": {"_Mono": 0}, "colors": {"_EmissionColor": [0, 0, 0, 1]}}

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Material : public Object {
 public:
  /// The main colour's property name.
  static constexpr const char* kColor = "_Color";

  /// A material of shader "Standard".
  Material();
  /// A material with the declared properties and defaults of `shader` (unknown shaders declare
  /// nothing).
  explicit Material(const std::string& shader, std::string name = {});
  ~Material() override;

  /// A new material with the same name, shader and properties.
  std::shared_ptr<Material> Clone() const;

  /// Process-wide id of a property name.
  static int PropertyToId(const std::string& name);
  /// The name of an id (empty for an id that was never handed out).
  static const std::string& PropertyName(int id);

  const std::string& GetShader() const { return shader_; }

  bool HasProperty(int id) const;
  bool HasProperty(const std::string& name) const { return HasProperty(PropertyToId(name)); }
  /// Declares a float property (with its value) or a colour property.
  void DeclareFloat(const std::string& name, float value);
  void DeclareColor(const std::string& name, const Color& value);

  /// The value of a float property (0 when it has none).
  float GetFloat(int id) const;
  float GetFloat(const std::string& name) const { return GetFloat(PropertyToId(name)); }
  void SetFloat(int id, float value);
  void SetFloat(const std::string& name, float value) { SetFloat(PropertyToId(name), value); }

  /// The value of a colour property (opaque white when it has none).
  Color GetColor(int id) const;
  Color GetColor(const std::string& name) const { return GetColor(PropertyToId(name)); }
  void SetColor(int id, const Color& value);
  void SetColor(const std::string& name, const Color& value) {
    SetColor(PropertyToId(name), value);
  }

  /// The main colour ("_Color").
  Color GetColor() const;
  void SetColor(const Color& value);

  /// Ids of the declared float / colour properties, in declaration order.
  const std::vector<int>& DeclaredFloats() const { return declaredFloats_; }
  const std::vector<int>& DeclaredColors() const { return declaredColors_; }

 private:
  std::string shader_;
  std::vector<int> declaredFloats_;
  std::vector<int> declaredColors_;
  std::unordered_map<int, float> floats_;
  std::unordered_map<int, Color> colors_;
};

}  // namespace engine
