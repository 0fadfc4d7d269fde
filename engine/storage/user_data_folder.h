#pragma once
// UserDataFolder: where the game keeps the user's data: "$XDG_DATA_HOME/sightline", or
// "~/.local/share/sightline" when XDG_DATA_HOME is unset, empty or not an absolute path.

#include <filesystem>

namespace engine {

/// The folder (not created here). Throws StorageError when neither XDG_DATA_HOME nor a home
/// folder (HOME, then the user database) is known.
std::filesystem::path UserDataFolder();

}  // namespace engine
