#pragma once
// The pieces of a recording's text that its writer and its reader share: the first line, and
// numbers written so that reading them back gives the same bits.

#include <string>
#include <string_view>

namespace app::recording_text {

/// The first word of a recording; the format version follows it.
inline constexpr std::string_view kMagic = "sightline-recording";

/// The shortest text that reads back as exactly `value`.
std::string Number(float value);
std::string Number(double value);
/// `text` as a JSON string literal (control characters escaped).
std::string Quoted(std::string_view text);

}  // namespace app::recording_text
