#pragma once
// DeclaredTags: the tags a content folder's objects may carry, read from a settings file, so that
// a misspelt tag is reported where it is written instead of leaving the object unfound by every
// lookup by tag.
//
// Settings file (JSON):  {"tags": ["Player", "Hazard", ...]}
// The engine's own tags are always declared: "Untagged", every object's default, and
// "MainCamera", which makes a camera the main one. The table is process-wide: the first
// query loads the project's own file (content/settings/tags.json of the source tree) unless Load
// or Reset ran before. A program that runs content from a folder loads that folder's
// SettingsFile; a folder without one declares no tag besides "Untagged".

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class DeclaredTags {
 public:
  /// The tag every object has unless its content gives another.
  static constexpr const char* kUntagged = "Untagged";
  /// The tag of the main camera (engine::Camera::Main).
  static constexpr const char* kMainCamera = "MainCamera";

  /// The process-wide table, loaded from the default file on first use.
  static const DeclaredTags& Get();

  /// Replaces the table with the file's contents; a file that does not exist declares nothing.
  /// Throws ContentLoadError on a bad file (the table is then left as it was).
  static void Load(const std::filesystem::path& file);
  /// Replaces the table with a settings document; `source` names it in error texts.
  static void LoadJson(const nlohmann::json& settings, const std::string& source);
  /// The settings file of a content folder: <folder>/settings/tags.json.
  static std::filesystem::path SettingsFile(const std::filesystem::path& contentFolder);
  /// The project's settings file in the source tree the engine was built from.
  static std::filesystem::path DefaultFile();
  /// Replaces the table with the plain one: only the engine's own tags.
  static void Reset();

  bool IsDeclared(const std::string& tag) const;
  /// Every declared tag: the engine's own first, then the file's in its order.
  const std::vector<std::string>& Names() const { return names_; }

 private:
  DeclaredTags();
  static bool EnginesOwn(const std::string& tag);

  std::vector<std::string> names_;
};

}  // namespace engine
