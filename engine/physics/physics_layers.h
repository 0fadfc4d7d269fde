#pragma once
// PhysicsLayers: the project's table of the 32 physics layers, read from a settings file.
//
// Settings file (JSON):
//   {"layers": {"0": "Default", "8": "EnemyMesh", ...},     index (0..31) to name; others unnamed
//    "excludedFromDefaultRaycast": ["IgnoreRaycast"],       layers the default ray mask leaves out
//    "ignoredCollisions": [["EnemyMesh", "EnemyMesh"]],     layer pairs whose colliders never touch
//    "queriesHitTriggers": true,                            whether ray casts see triggers
//    "gravity": [0, -9.81, 0]}                              initial gravity of every physics world
// Layer 0 is always "Default". The table is process-wide: the first query loads the project's
// own file (content/settings/physics_layers.json of the source tree) unless Load or Reset ran
// before. A program that runs content from a folder loads that folder's SettingsFile.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace engine {

class PhysicsLayers {
 public:
  static constexpr int kCount = 32;

  /// The process-wide table, loaded from the default file on first use.
  static PhysicsLayers& Get();

  /// Replaces the table with the file's contents. Throws ContentLoadError on a bad file.
  static void Load(const std::filesystem::path& file);
  /// Replaces the table with a settings document; `source` names it in error texts.
  static void LoadJson(const nlohmann::json& settings, const std::string& source);
  /// The settings file of a content folder: <folder>/settings/physics_layers.json.
  static std::filesystem::path SettingsFile(const std::filesystem::path& contentFolder);
  /// The project's settings file in the source tree the engine was built from.
  static std::filesystem::path DefaultFile();
  /// Replaces the table with the plain one: only layer 0 ("Default") named, every pair colliding.
  static void Reset();

  /// Layer number of `name`, or -1 when no layer has that name.
  int NameToLayer(std::string_view name) const;
  /// Name of `layer`; empty for unnamed layers and numbers outside 0..31.
  const std::string& LayerToName(int layer) const;

  /// Bits of the layers whose colliders touch colliders of `layer`.
  unsigned CollisionMask(int layer) const { return collisionMasks_[Index(layer)]; }
  bool LayersCollide(int a, int b) const { return (CollisionMask(a) >> Index(b) & 1u) != 0; }
  /// Every layer except those excluded from the default ray mask.
  unsigned DefaultRaycastMask() const { return defaultRaycastMask_; }
  bool QueriesHitTriggers() const { return queriesHitTriggers_; }
  const Vec3& DefaultGravity() const { return gravity_; }

 private:
  PhysicsLayers();
  static size_t Index(int layer) { return static_cast<size_t>(layer & (kCount - 1)); }

  std::array<std::string, kCount> names_;
  std::array<unsigned, kCount> collisionMasks_;
  unsigned defaultRaycastMask_ = ~0u;
  bool queriesHitTriggers_ = true;
  Vec3 gravity_{0.0f, -9.81f, 0.0f};
};

}  // namespace engine
