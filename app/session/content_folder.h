#pragma once
// The content folder a command runs on (`--content`): checked before anything is read from it, so
// that a wrong path is one clear message instead of an empty run or a filesystem exception.

#include <filesystem>
#include <string>

namespace app {

/// What is wrong with `folder` as a content folder ("does not exist", "is a regular file, not a
/// folder", "cannot be read: Permission denied"), or empty when it is a folder that can be read.
std::string ContentFolderProblem(const std::filesystem::path& folder);

/// The content folder when --content is not given, wherever the program is started from: for an
/// installed program, the folder that the install put beside it (`relativeToBinary`, taken from
/// the folder of `binary`); for a program in a build tree, which has none there, the content of
/// the source tree it was built from (`sourceContent`). When neither exists, `sourceContent`, so
/// that the message names a path the user can recognise.
std::filesystem::path DefaultContentFolder(const std::filesystem::path& binary,
                                           const std::filesystem::path& relativeToBinary,
                                           const std::filesystem::path& sourceContent);

/// DefaultContentFolder for this program (/proc/self/exe) and the paths its build gave.
std::filesystem::path DefaultContentFolder();

/// Whether this program runs from a build tree: no installed content folder lies beside it.
bool RunsFromBuildTree();

}  // namespace app
