#pragma once
// AssetLibrary: loads scene and template files (JSON) and keeps loaded templates for the life of
// the engine. Template paths are resolved relative to the file that names them (or absolute).
//
// Scene file:    {"name": "Main", "objects": [OBJECT, ...]}
// Template file: {"object": OBJECT}
// OBJECT: {"name", "id", "tag", "layer" (number or layer name), "active", "hideFlags", "rect",
//          "transform": {"position", "rotation" (Euler degrees), "scale", and for rect objects
//                        "anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"},
//          "components": [{"type": "Full.Name", "id", "enabled", "fields": {...}}],
//          "children": [OBJECT, ...]}
//   or a placed template: {"template": "file", plus any of "name", "id", "tag", "layer",
//          "active", "transform"} — a copy of the template's root with those values changed.
// Every error is reported with the file, the JSON path and what was expected; a file with
// errors builds nothing (ContentLoadError lists them all). Files are outside input: only regular
// files up to kMaxContentFileBytes are read, nesting is bounded (kMaxJsonDepth levels of JSON,
// kMaxTemplateNesting templates inside each other), and every number is checked against the range
// of the field it fills.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/content_file.h"
#include "engine/core/scene.h"
#include "engine/reflect/content_error.h"
#include "engine/runtime/engine.h"

namespace engine {

/// Turns a layer name into its number (-1 when unknown). Physics installs the real table.
using LayerNameResolver = std::function<int(const std::string&)>;
/// The layer names that content may use, for the suggestions of an unknown layer.
using LayerNameLister = std::function<std::vector<std::string>()>;

/// What one content file built, shown to checks before it is discarded: the roots, not started
/// (no wake-up has run), and the JSON path of every object and component that the file itself
/// describes. The root of a placed template has the path of its placement; what the template
/// file brings along has none (it is checked in its own file).
struct BuiltContent {
  std::filesystem::path file;
  const nlohmann::json* document = nullptr;
  /// Whether the file is a scene (else a template with one root).
  bool scene = false;
  std::vector<const SceneObject*> roots;
  std::map<const Object*, std::string> paths;

  /// The path of `object` in the file, or empty when the file does not describe it itself.
  std::string PathOf(const Object& object) const;
  /// The path of the closest object, from `object` up through its parents, that the file
  /// describes itself (empty if none).
  std::string PlaceOf(const SceneObject& object) const;
};

/// Called by Validate with what a file built, when it built without errors.
using BuiltContentInspector = std::function<void(const BuiltContent&)>;

/// How many templates may be read inside each other (a template placing a template ...).
inline constexpr std::size_t kMaxTemplateNesting = 16;

class AssetLibrary : public EngineSystem {
 public:
  explicit AssetLibrary(Engine& engine);
  ~AssetLibrary() override;

  /// The library of the current engine.
  static AssetLibrary& Current();

  /// Loads a scene file into `scene` (its roots are appended). Throws ContentLoadError. A file
  /// loaded again with the same text is not parsed again.
  void LoadSceneFile(const std::filesystem::path& file, Scene& scene);
  /// Loads scene JSON text (`file` names it in errors and anchors relative template paths).
  void LoadSceneText(const std::string& text, const std::filesystem::path& file, Scene& scene);
  /// The root object of a template file, loaded once. Throws ContentLoadError.
  SceneObject& LoadTemplate(const std::filesystem::path& file);
  /// Parses and builds a template from JSON text without caching it.
  std::unique_ptr<SceneObject> BuildTemplateText(const std::string& text,
                                                 const std::filesystem::path& file);
  /// Checks a scene or template file without keeping anything; returns every error. Warnings
  /// (of the file and of templates it loads for the first time) go to `warnings` when given.
  /// `inspect` (when given) sees the file's built objects before they are discarded.
  std::vector<ContentError> Validate(const std::filesystem::path& file,
                                     std::vector<ContentError>* warnings = nullptr,
                                     const BuiltContentInspector& inspect = {});

  /// A scene source for Engine::AddSceneSource that loads `file`.
  static SceneSource FileSceneSource(const std::string& name, const std::filesystem::path& file);

  static void SetLayerNameResolver(LayerNameResolver resolver, LayerNameLister lister = {});
  static int ResolveLayerName(const std::string& name);
  /// The layer names content may use ("Default" alone before physics installs its table).
  static std::vector<std::string> LayerNames();

  /// Number of templates loaded so far.
  int TemplateCount() const { return static_cast<int>(templates_.size()); }
  /// Forgets every loaded template, so that the next use reads its file again (after the files
  /// changed on disk). Copies already placed are not touched.
  void ForgetTemplates() { templates_.clear(); }

 private:
  friend class FileReader;
  void LoadSceneDocument(const nlohmann::json& doc, const std::filesystem::path& file,
                         Scene& scene);
  /// The roots of a scene document, in no scene. `paths` (when given) receives the JSON path of
  /// each object and component described in the file.
  std::vector<std::unique_ptr<SceneObject>> BuildSceneDocument(
      const nlohmann::json& doc, const std::filesystem::path& file,
      std::map<const Object*, std::string>* paths = nullptr);
  std::unique_ptr<SceneObject> BuildTemplateDocument(
      const nlohmann::json& doc, const std::filesystem::path& file,
      std::map<const Object*, std::string>* paths = nullptr);
  /// `authored` is the path as the referring file wrote it (for the suggestion when it names
  /// nothing), or empty.
  SceneObject* LoadTemplateForReader(const std::filesystem::path& file,
                                     std::vector<ContentError>& errors, const std::string& path,
                                     const std::string& referrer, const std::string& authored = {});
  /// A file's warnings: kept for Validate while it runs, logged otherwise.
  void ReportWarnings(const std::vector<ContentError>& warnings);

  std::map<std::string, std::unique_ptr<SceneObject>> templates_;
  // Scene files read so far: their text and its parsed document.
  struct ParsedScene {
    std::string text;
    nlohmann::json document;
  };
  std::map<std::string, ParsedScene> parsedScenes_;
  std::vector<std::string> loading_;  // detects template cycles
  std::vector<ContentError>* collectedWarnings_ = nullptr;
};

}  // namespace engine
