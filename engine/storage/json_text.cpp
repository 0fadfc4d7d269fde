#include "engine/storage/json_text.h"

#include <algorithm>
#include <type_traits>

#include "engine/core/escape_control.h"

namespace engine {
namespace {

// Builds the value with the library's own DOM builder and stops at the first failure, whatever
// its kind, or at an array or object deeper than kMaxJsonDepth.
template <class BasicJson>
class BoundedDomBuilder {
 public:
  using number_integer_t = typename BasicJson::number_integer_t;
  using number_unsigned_t = typename BasicJson::number_unsigned_t;
  using number_float_t = typename BasicJson::number_float_t;
  using string_t = typename BasicJson::string_t;
  using binary_t = typename BasicJson::binary_t;

  explicit BoundedDomBuilder(BasicJson& root) : dom_(root, /*allow_exceptions=*/false) {}

  bool null() { return dom_.null(); }
  bool boolean(bool value) { return dom_.boolean(value); }
  bool number_integer(number_integer_t value) { return dom_.number_integer(value); }
  bool number_unsigned(number_unsigned_t value) { return dom_.number_unsigned(value); }
  bool number_float(number_float_t value, const string_t& text) {
    return dom_.number_float(value, text);
  }
  bool string(string_t& value) { return dom_.string(value); }
  bool binary(binary_t& value) { return dom_.binary(value); }
  bool key(string_t& value) { return dom_.key(value); }
  bool start_object(std::size_t count) { return Enter() && dom_.start_object(count); }
  bool end_object() {
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t count) { return Enter() && dom_.start_array(count); }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }

  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
    position_ = position;
    token_ = token;
    what_ = error.what();
    numberOutOfRange_ = std::is_same_v<Exception, nlohmann::json::out_of_range>;
    return false;
  }

  bool TooDeep() const { return tooDeep_; }
  std::size_t Position() const { return position_; }
  const std::string& Token() const { return token_; }
  const std::string& What() const { return what_; }
  bool NumberOutOfRange() const { return numberOutOfRange_; }

 private:
  bool Enter() {
    if (++depth_ <= kMaxJsonDepth) return true;
    tooDeep_ = true;
    return false;
  }

  nlohmann::detail::json_sax_dom_parser<BasicJson> dom_;
  int depth_ = 0;
  bool tooDeep_ = false;
  bool numberOutOfRange_ = false;
  std::size_t position_ = 0;
  std::string token_;
  std::string what_;
};

// The offset of the bracket that opens level kMaxJsonDepth + 1. Parsing read everything up to
// it without error, so brackets inside texts are the only ones to skip.
std::size_t TooDeepOffset(std::string_view text) {
  int depth = 0;
  bool inText = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inText) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inText = false;
    } else if (c == '"') {
      inText = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return text.size();
}

// The library's message without its "[json.exception.parse_error.N] parse error at line L,
// column C: " prefix (the line and column are given separately).
std::string Reason(const std::string& what) {
  std::string reason = what;
  if (reason.starts_with("[json.exception.")) {
    const std::size_t close = reason.find("] ");
    if (close != std::string::npos) reason.erase(0, close + 2);
  }
  if (reason.starts_with("parse error")) {
    const std::size_t colon = reason.find(": ");
    if (colon != std::string::npos) reason.erase(0, colon + 2);
  }
  return reason;
}

[[noreturn]] void Fail(std::string_view text, std::string_view source, std::size_t offset,
                       const std::string& why) {
  const std::size_t end = std::min(offset, text.size());
  const std::string_view before = text.substr(0, end);
  const int line = 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t lineStart = before.rfind('\n');
  const int column =
      static_cast<int>(end - (lineStart == std::string_view::npos ? 0 : lineStart + 1)) + 1;
  // The library quotes what it read last; it writes C0 characters as <U+00NN> but DEL and the C1
  // characters as they are, and they would reach the message raw.
  throw JsonParseError(source, line, column, EscapeControlCharacters(why));
}

template <class BasicJson>
BasicJson Parse(std::string_view text, std::string_view source) {
  BasicJson value;
  BoundedDomBuilder<BasicJson> builder(value);
  bool ok = false;
  try {
    ok = BasicJson::sax_parse(text.begin(), text.end(), &builder);
  } catch (const nlohmann::json::exception& e) {
    // Not expected from JSON text, but no failure of the library may escape.
    Fail(text, source, text.size(), Reason(e.what()));
  }
  if (ok) return value;
  if (builder.TooDeep())
    Fail(text, source, TooDeepOffset(text),
         "arrays and objects nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  if (builder.NumberOutOfRange()) {
    // The position is just past the number: point at its first character.
    const std::size_t length = std::min(builder.Token().size(), builder.Position());
    Fail(text, source, builder.Position() - length,
         "the number " + builder.Token() + " is beyond the range of a double");
  }
  // The position counts the characters read, the failing one included.
  Fail(text, source, builder.Position() == 0 ? 0 : builder.Position() - 1, Reason(builder.What()));
}

}  // namespace

JsonParseError::JsonParseError(std::string_view source, int line, int column, std::string why)
    : StorageError(std::string(source) + ": invalid JSON at line " + std::to_string(line) +
                   ", column " + std::to_string(column) + ": " + why),
      detail_(std::string(what()).substr(source.size() + 2)),
      why_(std::move(why)),
      line_(line),
      column_(column) {}

nlohmann::json ParseJson(std::string_view text, std::string_view source) {
  return Parse<nlohmann::json>(text, source);
}

nlohmann::ordered_json ParseOrderedJson(std::string_view text, std::string_view source) {
  return Parse<nlohmann::ordered_json>(text, source);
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

std::string EscapeJsonControlCharacters(std::string_view json) {
  std::string out;
  out.reserve(json.size());
  for (std::size_t i = 0; i < json.size(); ++i) {
    const auto c = static_cast<unsigned char>(json[i]);
    if (c == 0x7F) {
      out += "\\u007f";
    } else if (c == 0xC2 && i + 1 < json.size() &&
               static_cast<unsigned char>(json[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(json[i + 1]) <= 0x9F) {
      // U+0080..U+009F in UTF-8.
      static constexpr char kHex[] = "0123456789abcdef";
      const auto code = static_cast<unsigned char>(json[i + 1]);
      out += "\\u00";
      out += kHex[code >> 4];
      out += kHex[code & 0xF];
      ++i;
    } else {
      out += json[i];
    }
  }
  return out;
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
