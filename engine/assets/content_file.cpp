/*
 * Reads content files and parses their JSON, turning the failures of both steps into
 * ContentLoadError, the type that the asset library catches and lists.
 */
#include "engine/assets/content_file.h"

#include "engine/storage/json_text.h"
#include "engine/storage/regular_file.h"

namespace engine {

std::string ReadTextFile(const std::filesystem::path& file) {
  std::string text;
  try {
    // False means a missing file; other read problems arrive as FileReadError. Both get an empty
    // JSON path, as they concern the whole file.
    if (!ReadRegularFile(file, kMaxContentFileBytes, text))
      throw ContentLoadError({{file.string(), "", "the file does not exist"}});
  } catch (const FileReadError& e) {
    throw ContentLoadError({{file.string(), "", "the file " + e.Problem()}});
  }
  return text;
}

nlohmann::json ParseContentJson(std::string_view text, const std::string& file) {
  try {
    return ParseJson(text, file);
  } catch (const JsonParseError& e) {
    throw ContentLoadError({{file, "",
                             "not valid JSON at line " + std::to_string(e.Line()) + ", column " +
                                 std::to_string(e.Column()) + ": " + e.Why()}});
  }
}

}  // namespace engine
