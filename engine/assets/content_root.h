#pragma once
// The content root: the folder that a game's content lives in. Content is self-contained: a file
// that content refers to (a template, a controller) must resolve, after symbolic links, to a file
// inside this folder, so that what a run loads is what the folder holds (and what a recording's
// digest of the folder covers), and no reference makes the game read a file elsewhere.
//
// One root per process, set by whoever chooses the content folder; while none is set (a test
// that loads a file alone), references are not bounded.

#include <filesystem>
#include <string>

namespace engine {

/// Makes `folder` the content root (empty: none).
void SetContentRoot(const std::filesystem::path& folder);
/// The content root, as it resolves (empty when none is set).
const std::filesystem::path& ContentRoot();

/// Why `file` may not be loaded as content: "resolves outside the content folder \"...\"" when
/// it (after symbolic links) is not inside the content root; empty when it is, or no root is set.
/// Says nothing of what the file holds.
std::string OutsideContentRoot(const std::filesystem::path& file);
/// The same for `folder` as the root (for a front end that reads content by its own root).
std::string OutsideFolder(const std::filesystem::path& file, const std::filesystem::path& folder);

}  // namespace engine
