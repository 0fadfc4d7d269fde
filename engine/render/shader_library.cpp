/*
 * Keeps one process-wide table of shader descriptions, filled with the built-in ones and locked by
 * a mutex during each public call. Find, Names and Add all reach it through Get, which builds it
 * on first use.
 */
#include "engine/render/shader_library.h"

#include <map>
#include <mutex>

namespace engine {
namespace {

struct Library {
  std::mutex mutex;
  std::map<std::string, ShaderInfo> shaders;
  Library() {
    const Color white = Color::White();
    const Color black = Color::Black();
    shaders["Standard"] = {"Standard", {}, {{"_Color", white}, {"_EmissionColor", black}}};
    shaders["Body"] = {"Body", {{"_Mono", 0.0f}}, {{"_Color", white}, {"_EmissionColor", black}}};
    shaders["Rock"] = {"Rock", {}, {{"_Color", white}, {"_EmissionColor", black}}};
    shaders["Ice"] = {"Ice", {}, {{"_Color", white}, {"_EmissionColor", black}}};
    shaders["Unlit"] = {"Unlit", {}, {{"_Color", white}}};
    shaders["Particle"] = {"Particle", {}, {{"_Color", white}}};
  }
};

Library& Get() {
  static Library library;
  return library;
}

}  // namespace

// The lock ends with the call, so a later Add under the same name changes what a returned pointer
// shows.
const ShaderInfo* ShaderLibrary::Find(const std::string& name) {
  Library& lib = Get();
  std::lock_guard<std::mutex> lock(lib.mutex);
  auto it = lib.shaders.find(name);
  // Entries are never removed, only replaced in place, so the pointer stays valid.
  return it == lib.shaders.end() ? nullptr : &it->second;
}

std::vector<std::string> ShaderLibrary::Names() {
  Library& lib = Get();
  std::lock_guard<std::mutex> lock(lib.mutex);
  std::vector<std::string> names;
  for (const auto& [name, shader] : lib.shaders) names.push_back(name);
  return names;
}

void ShaderLibrary::Add(ShaderInfo shader) {
  Library& lib = Get();
  std::lock_guard<std::mutex> lock(lib.mutex);
  // Copied first, because the assignment below moves from shader before its left side would read
  // the name.
  std::string name = shader.name;
  lib.shaders[name] = std::move(shader);
}

}  // namespace engine
