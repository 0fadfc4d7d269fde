#pragma once
// Reading content files (scenes, templates, controllers, settings), which are outside input:
// only a regular file of bounded size is read, and its JSON is parsed with every failure of the
// parser caught and nesting bounded (see json_text.h). Errors are ContentLoadErrors naming the
// file.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/reflect/content_error.h"

namespace engine {

/// The largest content file that is read.
inline constexpr std::size_t kMaxContentFileBytes = std::size_t{64} << 20;

/// Reads a whole content file; throws ContentLoadError saying what the path is instead of a
/// regular file, that it is larger than kMaxContentFileBytes, or why it cannot be read.
std::string ReadTextFile(const std::filesystem::path& file);

/// Parses the JSON text of a content file; throws ContentLoadError naming the line and column
/// where it cannot be read (bad syntax, a number beyond a double, nesting past kMaxJsonDepth).
nlohmann::json ParseContentJson(std::string_view text, const std::string& file);

}  // namespace engine
