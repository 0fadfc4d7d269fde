#include "engine/storage/json_text.h"

#include <algorithm>

namespace engine {
namespace {

// nlohmann's message starts with "[json.exception.parse_error.N] parse error "; the useful part
// begins at "at line".
std::string Reason(const nlohmann::json::parse_error& e) {
  std::string what = e.what();
  std::size_t at = what.find("at line ");
  return at == std::string::npos ? what : what.substr(at);
}

}  // namespace

nlohmann::json ParseJson(std::string_view text, std::string_view source) {
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    // `byte` counts the characters read, the failing one included.
    std::size_t end = std::min<std::size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
    std::string_view before = text.substr(0, end);
    int line = 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
    std::size_t lineStart = before.rfind('\n');
    int column =
        static_cast<int>(end - (lineStart == std::string_view::npos ? 0 : lineStart + 1)) + 1;
    throw JsonParseError(std::string(source) + ": invalid JSON " + Reason(e), line, column);
  }
}

std::optional<nlohmann::json> TryParseJson(std::string_view text, std::string_view source,
                                           std::string* error) {
  try {
    return ParseJson(text, source);
  } catch (const JsonParseError& e) {
    if (error != nullptr) *error = e.what();
    return std::nullopt;
  }
}

std::string WriteJson(const nlohmann::json& value, int indent) {
  try {
    return value.dump(indent);
  } catch (const nlohmann::json::type_error& e) {
    throw StorageError(std::string("cannot write JSON text: ") + e.what());
  }
}

bool IsValidUtf8(std::string_view text) {
  // The strict JSON writer is the validator: it rejects exactly the byte sequences that are not
  // UTF-8, and a text of that size costs one pass.
  try {
    (void)nlohmann::json(std::string(text)).dump();
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

}  // namespace engine
