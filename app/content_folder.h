#pragma once
// The content folder a command runs on (`--content`): checked before anything is read from it, so
// that a wrong path is one clear message instead of an empty run or a filesystem exception.

#include <filesystem>
#include <string>

namespace app {

/// What is wrong with `folder` as a content folder ("does not exist", "is a regular file, not a
/// folder", "cannot be read: Permission denied"), or empty when it is a folder that can be read.
std::string ContentFolderProblem(const std::filesystem::path& folder);

}  // namespace app
