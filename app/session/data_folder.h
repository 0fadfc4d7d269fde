#pragma once
// The data folder of a run (`--data-dir`): where the save store and the analytics file live. It
// is made and tried before the game starts, so that a folder the game cannot write to is one
// clear message at the start instead of errors at the first save.

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "engine/storage/file_key_value_store.h"

namespace app {

/// `option` when it is not empty, else the user's data folder ($XDG_DATA_HOME/sightline, else
/// ~/.local/share/sightline). Throws engine::StorageError when no user folder is known.
std::filesystem::path DataFolder(const std::string& option);

/// Makes `folder` (with its parents), creates and removes a file in it and opens the save store's
/// files that are there for reading and writing. Returns what is wrong ("is not a folder",
/// "cannot be written: Permission denied", "holds the save file \"store-a.slot\", which cannot be
/// opened: Permission denied"), or empty when the game can keep its files there.
std::string DataFolderProblem(const std::filesystem::path& folder);

/// Opens the save store in `folder` and tells `err`, as `command` ("sightline run"), of every
/// file of it that could not be read and was kept aside.
std::shared_ptr<engine::FileKeyValueStore> OpenSaveStore(const std::filesystem::path& folder,
                                                         std::ostream& err,
                                                         const std::string& command);

}  // namespace app
