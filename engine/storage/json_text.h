#pragma once
// JSON text: parsing that reports where and why a text is not JSON, and writing that
// reports values JSON text cannot hold.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/storage_error.h"

namespace engine {

/// Raised by ParseJson. The message reads "<source>: invalid JSON at line L, column C: <why>".
class JsonParseError : public StorageError {
 public:
  JsonParseError(const std::string& message, int line, int column)
      : StorageError(message), line_(line), column_(column) {}
  /// 1-based line and column of the character where parsing stopped.
  int Line() const { return line_; }
  int Column() const { return column_; }

 private:
  int line_;
  int column_;
};

/// Parses `text`; `source` names it in the error (a file path, a store key). Throws
/// JsonParseError when the text is not one complete JSON value.
nlohmann::json ParseJson(std::string_view text, std::string_view source);

/// As ParseJson, but returns nothing on failure and puts the error message into `error` (when
/// given).
std::optional<nlohmann::json> TryParseJson(std::string_view text, std::string_view source,
                                           std::string* error = nullptr);

/// Writes `value` as JSON text: compact with `indent` < 0, else pretty with that many spaces.
/// Throws StorageError when a text in it is not valid UTF-8.
std::string WriteJson(const nlohmann::json& value, int indent = -1);

/// Whether `text` is valid UTF-8 (the only texts JSON files can hold unchanged).
bool IsValidUtf8(std::string_view text);

}  // namespace engine
