#pragma once
// Where a JSON path ("/objects/2/components/0/fields/speed") lies in the text of a file, so that
// an editor can mark the place a content error names.

#include <optional>
#include <string_view>

namespace app {

struct TextPosition {
  int line = 1;
  /// Counted in characters (UTF-8 sequences), from 1.
  int column = 1;
};

/// The position of the value at `pointer` in the JSON `text` (of its key, for a member of an
/// object; of the whole text for ""). Nothing when the text holds no such place or cannot be
/// read that far.
std::optional<TextPosition> FindJsonPosition(std::string_view text, std::string_view pointer);

}  // namespace app
