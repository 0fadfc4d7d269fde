/*
 * Holds a material's property values in maps keyed by integer id, with separate lists of the ids
 * that count as declared. Names become ids through one table shared by the whole process and
 * guarded by a mutex. The constructor declares the shader's defaults; later declarations or plain
 * sets overwrite those values.
 */
#include "engine/render/material.h"

#include <algorithm>
#include <mutex>

#include "engine/render/shader_library.h"

namespace engine {
namespace {

// Ids are indices into names, and ids is the reverse map. Both must grow together under the mutex.
struct PropertyTable {
  std::mutex mutex;
  std::unordered_map<std::string, int> ids;
  std::vector<std::string> names;
};

PropertyTable& Properties() {
  static PropertyTable table;
  return table;
}

bool Contains(const std::vector<int>& ids, int id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

Material::Material() : Material("Standard") {}

Material::Material(const std::string& shader, std::string name)
    : Object(std::move(name)), shader_(shader) {
  if (const ShaderInfo* info = ShaderLibrary::Find(shader)) {
    for (const auto& [property, value] : info->floats) DeclareFloat(property, value);
    for (const auto& [property, value] : info->colors) DeclareColor(property, value);
  }
}

Material::~Material() = default;

std::shared_ptr<Material> Material::Clone() const {
  // Whatever the constructor set up is replaced by the assignments below, so values changed since
  // creation carry over too.
  auto copy = std::make_shared<Material>(std::string(), GetName());
  copy->shader_ = shader_;
  copy->declaredFloats_ = declaredFloats_;
  copy->declaredColors_ = declaredColors_;
  copy->floats_ = floats_;
  copy->colors_ = colors_;
  return copy;
}

int Material::PropertyToId(const std::string& name) {
  PropertyTable& table = Properties();
  std::lock_guard<std::mutex> lock(table.mutex);
  // The next free id is the current number of names. With two names stored, a new one gets 2; for
  // a known name emplace inserts nothing and the old id is returned.
  auto [it, added] = table.ids.emplace(name, static_cast<int>(table.names.size()));
  if (added) table.names.push_back(name);
  return it->second;
}

const std::string& Material::PropertyName(int id) {
  static const std::string kNone;
  PropertyTable& table = Properties();
  std::lock_guard<std::mutex> lock(table.mutex);
  if (id < 0 || id >= static_cast<int>(table.names.size())) return kNone;
  return table.names[static_cast<size_t>(id)];
}

bool Material::HasProperty(int id) const {
  // Looks only at the declared lists, so a value stored by SetFloat or SetColor alone does not
  // count.
  return Contains(declaredFloats_, id) || Contains(declaredColors_, id);
}

void Material::DeclareFloat(const std::string& name, float value) {
  const int id = PropertyToId(name);
  // Declaring a property again keeps its place in the order and only replaces its value.
  if (!Contains(declaredFloats_, id)) declaredFloats_.push_back(id);
  floats_[id] = value;
}

void Material::DeclareColor(const std::string& name, const Color& value) {
  const int id = PropertyToId(name);
  if (!Contains(declaredColors_, id)) declaredColors_.push_back(id);
  colors_[id] = value;
}

float Material::GetFloat(int id) const {
  auto it = floats_.find(id);
  return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(int id, float value) {
  floats_[id] = value;
}

Color Material::GetColor(int id) const {
  auto it = colors_.find(id);
  return it == colors_.end() ? Color::White() : it->second;
}

void Material::SetColor(int id, const Color& value) {
  colors_[id] = value;
}

Color Material::GetColor() const {
  // The id stays the same for the life of the process, so the locked lookup is done once.
  static const int kMain = PropertyToId(kColor);
  return GetColor(kMain);
}

void Material::SetColor(const Color& value) {
  static const int kMain = PropertyToId(kColor);
  SetColor(kMain, value);
}

}  // namespace engine
