/*
 * Builds the table of layer names, collision masks and query defaults from a JSON document and
 * holds it in one process-wide slot. Load reads and parses a file and hands it to LoadJson, which
 * fills a fresh table, gathers errors as it goes and swaps the table in only when there are none.
 * Get fills an empty slot on first use. Each replacement destroys the previous table, so
 * references got from Get or LayerToName must not be kept across Load, LoadJson or Reset.
 */
#include "engine/physics/physics_layers.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/assets/content_file.h"
#include "engine/core/closest_name.h"
#include "engine/core/log.h"
#include "engine/reflect/codecs.h"
#include "engine/reflect/content_error.h"

namespace engine {
namespace {

std::unique_ptr<PhysicsLayers>& Slot() {
  static std::unique_ptr<PhysicsLayers> table;
  return table;
}

const std::string& EmptyName() {
  static const std::string empty;
  return empty;
}

}  // namespace

PhysicsLayers::PhysicsLayers() {
  names_[0] = "Default";
  // Every pair collides until ignoredCollisions clears bits; the array has no initialiser in the
  // class, so its starting values come from here.
  collisionMasks_.fill(~0u);
}

std::filesystem::path PhysicsLayers::SettingsFile(const std::filesystem::path& contentFolder) {
  return contentFolder / "settings" / "physics_layers.json";
}

std::filesystem::path PhysicsLayers::DefaultFile() {
  // This file lives in <root>/engine/physics/.
  return SettingsFile(std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
                      "content");
}

void PhysicsLayers::Reset() {
  Slot().reset(new PhysicsLayers());
}

PhysicsLayers& PhysicsLayers::Get() {
  std::unique_ptr<PhysicsLayers>& table = Slot();
  if (!table) {
    // The plain table goes in first so that a failed load still leaves something to return, and
    // later calls do not retry the file. On success LoadJson replaces it, and `table` refers to
    // the slot itself, so the return below yields the new one.
    table.reset(new PhysicsLayers());
    try {
      Load(DefaultFile());
    } catch (const std::exception& e) {
      Log::Error(std::string("Physics layers: ") + e.what());
    }
  }
  return *table;
}

void PhysicsLayers::Load(const std::filesystem::path& file) {
  LoadJson(ParseContentJson(ReadTextFile(file), file.string()), file.string());
}

void PhysicsLayers::LoadJson(const nlohmann::json& settings, const std::string& source) {
  std::unique_ptr<PhysicsLayers> table(new PhysicsLayers());
  std::vector<ContentError> errors;
  auto error = [&](const std::string& path, const std::string& message) {
    errors.push_back({source, path, message});
  };
  // Resolves a name against the table being built, not the one in use, so the "layers" section has
  // to be read before the sections that call this.
  auto layerOf = [&](const nlohmann::json& v, const std::string& path) -> int {
    if (v.is_string()) {
      const int layer = table->NameToLayer(v.get<std::string>());
      if (layer < 0) {
        std::vector<std::string> names;
        for (const std::string& n : table->names_)
          if (!n.empty()) names.push_back(n);
        error(path, UnknownNameText("layer", v.get<std::string>(), names));
      }
      return layer;
    }
    error(path, "expected a layer name, got " + JsonKind(v));
    return -1;
  };

  if (!settings.is_object()) {
    error("", "expected an object of physics layer settings");
    throw ContentLoadError(std::move(errors));
  }
  static const std::vector<std::string> keys = {
      "layers", "excludedFromDefaultRaycast", "ignoredCollisions", "queriesHitTriggers", "gravity"};
  for (const auto& [key, value] : settings.items())
    if (std::find(keys.begin(), keys.end(), key) == keys.end())
      error("/" + key, UnknownNameText("key", key, keys, "the physics layer settings"));
  if (auto it = settings.find("layers"); it != settings.end()) {
    if (!it->is_object()) error("/layers", "expected an object from layer number to name");
    const nlohmann::json& entries = it->is_object() ? *it : nlohmann::json::object();
    for (const auto& [key, value] : entries.items()) {
      const std::string path = "/layers/" + key;
      char* end = nullptr;
      const long index = std::strtol(key.c_str(), &end, 10);
      // strtol stops at the first character it cannot use, so "8x" leaves `end` at the x and is
      // refused, as are "-1" and "32".
      if (key.empty() || *end != '\0' || index < 0 || index >= kCount) {
        error(path, "expected a layer number in 0..31");
        continue;
      }
      if (!value.is_string()) {
        error(path, "expected a layer name, got " + JsonKind(value));
        continue;
      }
      const std::string name = value.get<std::string>();
      if (index == 0 && name != "Default") error(path, "layer 0 is \"Default\"");
      // The file may repeat "0": "Default", which the constructor already stored: `other` equals
      // `index` there and passes.
      if (const int other = table->NameToLayer(name); other >= 0 && other != index)
        error(path, "the name \"" + name + "\" is already layer " + std::to_string(other));
      table->names_[static_cast<size_t>(index)] = name;
    }
  }
  if (auto it = settings.find("excludedFromDefaultRaycast"); it != settings.end()) {
    if (!it->is_array()) error("/excludedFromDefaultRaycast", "expected an array of layer names");
    // is_array is tested in the loop as well, because size() is 1 for a JSON string or number and
    // indexing it would throw.
    for (size_t i = 0; it->is_array() && i < it->size(); ++i) {
      const int layer = layerOf((*it)[i], "/excludedFromDefaultRaycast/" + std::to_string(i));
      if (layer >= 0) table->defaultRaycastMask_ &= ~(1u << layer);
    }
  }
  if (auto it = settings.find("ignoredCollisions"); it != settings.end()) {
    if (!it->is_array()) error("/ignoredCollisions", "expected an array of [layer, layer] pairs");
    for (size_t i = 0; it->is_array() && i < it->size(); ++i) {
      const std::string path = "/ignoredCollisions/" + std::to_string(i);
      const nlohmann::json& pair = (*it)[i];
      if (!pair.is_array() || pair.size() != 2) {
        error(path, "expected a pair [layer, layer]");
        continue;
      }
      const int a = layerOf(pair[0], path + "/0");
      const int b = layerOf(pair[1], path + "/1");
      if (a < 0 || b < 0) continue;
      // Both directions are cleared to keep LayersCollide symmetric: for layers 3 and 8, mask 3
      // loses bit 8 and mask 8 loses bit 3.
      table->collisionMasks_[static_cast<size_t>(a)] &= ~(1u << b);
      table->collisionMasks_[static_cast<size_t>(b)] &= ~(1u << a);
    }
  }
  if (auto it = settings.find("queriesHitTriggers"); it != settings.end()) {
    if (it->is_boolean()) {
      table->queriesHitTriggers_ = it->get<bool>();
    } else {
      error("/queriesHitTriggers", "expected true or false");
    }
  }
  if (auto it = settings.find("gravity"); it != settings.end()) {
    float g[3];
    if (it->is_array() && codec_detail::ReadFloats(*it, g, 3)) {
      table->gravity_ = {g[0], g[1], g[2]};
    } else {
      error("/gravity", "expected an array of 3 numbers from -3.4e38 to 3.4e38");
    }
  }
  if (!errors.empty()) throw ContentLoadError(std::move(errors));
  Slot() = std::move(table);
}

int PhysicsLayers::NameToLayer(std::string_view name) const {
  // Unnamed layers hold an empty string, so without this test an empty name would match the first
  // of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (names_[static_cast<size_t>(i)] == name) return i;
  return -1;
}

const std::string& PhysicsLayers::LayerToName(int layer) const {
  // A reference is returned, so out-of-range numbers get a static empty string that outlives the
  // call.
  if (layer < 0 || layer >= kCount) return EmptyName();
  return names_[static_cast<size_t>(layer)];
}

}  // namespace engine
