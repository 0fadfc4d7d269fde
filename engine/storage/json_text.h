#pragma once
// JSON text: parsing that reports where and why a text is not JSON it can read, and writing that
// reports values JSON text cannot hold.
//
// Parsing catches every failure of the JSON library (bad syntax, a number beyond a double such
// as 1e400) and refuses nesting deeper than kMaxJsonDepth, so that no later walk of the value
// (copying, comparing, writing, quoting it in a message) can run out of stack on outside input.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/storage_error.h"

namespace engine {

/// The deepest nesting of arrays and objects that parsing accepts (a top-level array is 1).
inline constexpr int kMaxJsonDepth = 256;

/// Raised by ParseJson. The message reads "<source>: invalid JSON at line L, column C: <why>".
class JsonParseError : public StorageError {
 public:
  JsonParseError(std::string_view source, int line, int column, std::string why);
  /// 1-based line and column of the character where parsing stopped.
  int Line() const { return line_; }
  int Column() const { return column_; }
  /// The message without its source: "invalid JSON at line L, column C: <why>".
  const std::string& Detail() const { return detail_; }
  /// Why the text could not be read, without source and place.
  const std::string& Why() const { return why_; }

 private:
  std::string detail_;
  std::string why_;
  int line_;
  int column_;
};

/// Parses `text`; `source` names it in the error (a file path, a store key). Throws
/// JsonParseError when the text is not one complete JSON value that can be read.
nlohmann::json ParseJson(std::string_view text, std::string_view source);
/// As ParseJson, into the JSON model that keeps the keys of objects in their order.
nlohmann::ordered_json ParseOrderedJson(std::string_view text, std::string_view source);

/// As ParseJson, but returns nothing on failure and puts the error message into `error` (when
/// given).
std::optional<nlohmann::json> TryParseJson(std::string_view text, std::string_view source,
                                           std::string* error = nullptr);

/// Writes `value` as JSON text: compact with `indent` < 0, else pretty with that many spaces.
/// Throws StorageError when a text in it is not valid UTF-8.
std::string WriteJson(const nlohmann::json& value, int indent = -1);

/// `json`, a JSON text, with the DEL and C1 control characters that JSON strings may hold as they
/// are written as \u escapes instead: the text reads as the same value, and quoted in a message
/// or a log line it sends no control code to a terminal. The JSON writer escapes only the C0 ones.
std::string EscapeJsonControlCharacters(std::string_view json);

/// Whether `text` is valid UTF-8 (the only texts JSON files can hold unchanged).
bool IsValidUtf8(std::string_view text);

}  // namespace engine
