#include "app/data_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/escape_control.h"
#include "engine/storage/file_key_value_store.h"
#include "engine/storage/user_data_folder.h"

namespace app {

std::filesystem::path DataFolder(const std::string& option) {
  if (!option.empty()) return option;
  return engine::UserDataFolder();
}

std::string DataFolderProblem(const std::filesystem::path& folder) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(folder, ec);
  const std::filesystem::file_type type = status.type();
  if (type != std::filesystem::file_type::not_found &&
      type != std::filesystem::file_type::directory && type != std::filesystem::file_type::none)
    return "is not a folder";
  std::filesystem::create_directories(folder, ec);
  if (ec) return "cannot be made: " + ec.message();
  // Permissions alone do not tell (a read-only mount, the superuser): a file made and removed
  // does.
  const std::filesystem::path probe =
      folder / (".sightline-write-test-" + std::to_string(::getpid()));
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return std::string("cannot be written: ") + std::strerror(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  // A save file that the game may not open is the user's to mend (it belongs to another user,
  // say); read as damaged it would be set aside and the game would start afresh.
  std::vector<std::string> storeFiles(engine::FileKeyValueStore::kSlotFileNames.begin(),
                                      engine::FileKeyValueStore::kSlotFileNames.end());
  storeFiles.push_back(engine::FileKeyValueStore::kLegacyFileName);
  for (const std::string& name : storeFiles) {
    const std::filesystem::path file = folder / name;
    // Not through a link: whatever is not a regular file there is set aside by the store.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, ec))) continue;
    const int store = ::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (store < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
      return "holds the save file \"" + name +
             "\", which cannot be opened: " + std::strerror(errno);
    if (store >= 0) ::close(store);
  }
  return {};
}

std::shared_ptr<engine::FileKeyValueStore> OpenSaveStore(const std::filesystem::path& folder,
                                                         std::ostream& err,
                                                         const std::string& command) {
  // A file name may contain line breaks or other control characters, hence the escaping before it
  // is printed.
  auto quote = [](const std::filesystem::path& path) {
    return "\"" + engine::EscapeControlCharacters(path.string()) + "\"";
  };
  // Files set aside do not stop the run: each gets one message, and the store is returned all the
  // same.
  auto store = std::make_shared<engine::FileKeyValueStore>(folder);
  for (const std::filesystem::path& aside : store->SetAsidePaths())
    err << command << ": a file of the save store in " << quote(folder)
        << " could not be read; it was kept as " << quote(aside)
        << " and the game goes on from what could be read, or from a fresh save\n";
  return store;
}

}  // namespace app
