/*
 * Keeps one process-wide table of tag names behind Slot() and fills it from a JSON settings
 * document. LoadJson builds a fresh table on the side, collects the faults it finds and swaps the
 * table in when there are none. Get fills an empty slot from the default file, so a program with
 * its own settings calls Load before the first query. A reference obtained from Get lasts until
 * the next successful load or Reset, which destroys the table it points to.
 */
#include "engine/assets/declared_tags.h"

#include <algorithm>
#include <memory>

#include "engine/assets/content_file.h"
#include "engine/core/closest_name.h"
#include "engine/core/log.h"
#include "engine/reflect/codecs.h"
#include "engine/reflect/content_error.h"

namespace engine {
namespace {

std::unique_ptr<DeclaredTags>& Slot() {
  static std::unique_ptr<DeclaredTags> table;
  return table;
}

}  // namespace

DeclaredTags::DeclaredTags() : names_{kUntagged, kMainCamera} {}

bool DeclaredTags::EnginesOwn(const std::string& tag) {
  return tag == kUntagged || tag == kMainCamera;
}

std::filesystem::path DeclaredTags::SettingsFile(const std::filesystem::path& contentFolder) {
  return contentFolder / "settings" / "tags.json";
}

std::filesystem::path DeclaredTags::DefaultFile() {
  // This file lives in <root>/engine/assets/.
  return SettingsFile(std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
                      "content");
}

void DeclaredTags::Reset() {
  Slot().reset(new DeclaredTags());
}

const DeclaredTags& DeclaredTags::Get() {
  // Bound by reference, because Load swaps the slot's content and the return below must see the
  // new table.
  std::unique_ptr<DeclaredTags>& table = Slot();
  if (!table) {
    // The plain table goes in before the load is tried: if the file is bad, the engine's own tags
    // remain and later queries neither retry nor log again.
    table.reset(new DeclaredTags());
    try {
      Load(DefaultFile());
    } catch (const std::exception& e) {
      Log::Error(std::string("Tags: ") + e.what());
    }
  }
  return *table;
}

void DeclaredTags::Load(const std::filesystem::path& file) {
  // A content folder from before tags were declared still loads; its tags are then reported.
  std::error_code ec;
  // When the check itself fails, ec is set and the read below goes ahead, so that its error tells
  // the reason.
  if (!std::filesystem::exists(file, ec) && !ec) {
    Reset();
    return;
  }
  LoadJson(ParseContentJson(ReadTextFile(file), file.string()), file.string());
}

void DeclaredTags::LoadJson(const nlohmann::json& settings, const std::string& source) {
  std::unique_ptr<DeclaredTags> table(new DeclaredTags());
  std::vector<ContentError> errors;
  auto error = [&](const std::string& path, const std::string& message) {
    errors.push_back({source, path, message});
  };
  if (!settings.is_object()) {
    error("", "expected an object with the list of \"tags\"");
    throw ContentLoadError(std::move(errors));
  }
  static const std::vector<std::string> keys = {"tags"};
  for (const auto& [key, value] : settings.items())
    if (std::find(keys.begin(), keys.end(), key) == keys.end())
      error("/" + key, UnknownNameText("key", key, keys, "the tag settings"));
  // A document without "tags" is valid and leaves just the engine's own.
  if (auto it = settings.find("tags"); it != settings.end()) {
    if (!it->is_array()) error("/tags", "expected an array of tag names");
    // The array test is repeated in the condition so that a value of another kind gives one error
    // and no entry errors.
    for (size_t i = 0; it->is_array() && i < it->size(); ++i) {
      const std::string path = "/tags/" + std::to_string(i);
      const nlohmann::json& value = (*it)[i];
      if (!value.is_string() || value.get<std::string>().empty()) {
        error(path, "expected a tag name, got " + JsonKind(value));
        continue;
      }
      const std::string name = value.get<std::string>();
      if (EnginesOwn(name)) {
        error(path, "the tag \"" + name + "\" is the engine's own: it is always declared");
        continue;
      }
      // Looks in the table being built, not the current one: ["Player", "Player"] is reported at
      // /tags/1.
      if (table->IsDeclared(name)) {
        error(path, "the tag \"" + name + "\" is declared twice");
        continue;
      }
      table->names_.push_back(name);
    }
  }
  if (!errors.empty()) throw ContentLoadError(std::move(errors));
  Slot() = std::move(table);
}

bool DeclaredTags::IsDeclared(const std::string& tag) const {
  return std::find(names_.begin(), names_.end(), tag) != names_.end();
}

}  // namespace engine
