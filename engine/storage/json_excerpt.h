#pragma once
// JsonExcerpt: the start of a JSON value's compact text, for error messages, with every control
// character escaped (see EscapeJsonControlCharacters). It writes only as much as it shows, so
// quoting a huge or deeply nested value costs what the excerpt costs: dumping the whole value
// first would take time and memory in its size and stack in its depth.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

#include "engine/storage/json_text.h"

namespace engine {
namespace json_excerpt_detail {

template <class BasicJson>
void AppendString(const typename BasicJson::string_t& text, std::string& out, std::size_t limit) {
  const std::size_t room = limit + 1 - out.size();
  // A cut text may end inside a UTF-8 sequence: "replace" writes U+FFFD for it.
  out += EscapeJsonControlCharacters(
      BasicJson(text.substr(0, room)).dump(-1, ' ', false, BasicJson::error_handler_t::replace));
}

// Appends `value` to `out` until `out` is longer than `limit`; returns false once it is. Each
// nested level writes a bracket before it descends, so the depth of the calls stays below
// `limit` whatever the depth of the value.
template <class BasicJson>
bool Append(const BasicJson& value, std::string& out, std::size_t limit) {
  if (out.size() > limit) return false;
  if (value.is_string()) {
    AppendString<BasicJson>(value.template get_ref<const typename BasicJson::string_t&>(), out,
                            limit);
  } else if (value.is_array()) {
    out += '[';
    bool first = true;
    for (const auto& element : value) {
      if (!first) out += ',';
      first = false;
      if (!Append(element, out, limit)) return false;
    }
    out += ']';
  } else if (value.is_object()) {
    out += '{';
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (!first) out += ',';
      first = false;
      AppendString<BasicJson>(it.key(), out, limit);
      if (out.size() > limit) return false;
      out += ':';
      if (!Append(it.value(), out, limit)) return false;
    }
    out += '}';
  } else {
    out += value.dump();  // a number, a flag, null or binary data: short
  }
  return out.size() <= limit;
}

}  // namespace json_excerpt_detail

/// The compact JSON text of `value` when it has at most `limit` (>= 3) characters; otherwise its
/// first `limit - 3` characters (never half a UTF-8 sequence) followed by "...".
template <class BasicJson>
std::string JsonExcerpt(const BasicJson& value, std::size_t limit) {
  std::string out;
  if (json_excerpt_detail::Append(value, out, limit) && out.size() <= limit) return out;
  std::size_t cut = limit - 3;
  while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
  out.resize(cut);
  return out + "...";
}

}  // namespace engine
