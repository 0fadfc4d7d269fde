/*
 * Picks the folder from the environment first and the user database last, and only builds the path
 * without touching the disk.
 */
#include "engine/storage/user_data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/storage/storage_error.h"

namespace engine {
namespace {

// An empty HOME counts as unset. An empty result means that no home is known, which the caller
// turns into an error.
std::filesystem::path HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] != '\0')
    return found->pw_dir;
  return {};
}

}  // namespace

std::filesystem::path UserDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Relative values are invalid by the XDG rules and are ignored.
  if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / "sightline";
  std::filesystem::path home = HomeFolder();
  if (home.empty())
    throw StorageError("cannot find the user's data folder: neither XDG_DATA_HOME nor HOME is set");
  // With HOME=/home/player this gives /home/player/.local/share/sightline.
  return home / ".local" / "share" / "sightline";
}

}  // namespace engine
