#include "app/data_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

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
  return {};
}

}  // namespace app
