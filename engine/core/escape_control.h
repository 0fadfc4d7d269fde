#pragma once
// EscapeControlCharacters: makes outside text safe to put inside one line of a message. A key or
// a file name read from a file may hold a line break or a terminal control sequence; copied raw
// into an error line, it could end that line and make the rest look like another message.

#include <string>
#include <string_view>

namespace engine {

/// `text` with every control character written as an escape: "\n", "\r", "\t" for those, "\xNN"
/// for the other C0 characters and DEL, "\u00NN" for the C1 characters (U+0080..U+009F).
/// Everything else, invalid UTF-8 included, is kept as it is.
std::string EscapeControlCharacters(std::string_view text);

}  // namespace engine
