/*
 * Tests whether a content folder can be used and picks the default one by looking beside the
 * program's binary. The filesystem queries report failure through error codes, which become either
 * message text or a fallback. RunsFromBuildTree and the DefaultContentFolder without arguments
 * look up the same link and the same relative path, so their answers match.
 */
#include "app/session/content_folder.h"

#include <system_error>

namespace app {
namespace {

std::string KindOf(std::filesystem::file_type type) {
  switch (type) {
    case std::filesystem::file_type::regular:
      return "a regular file";
    case std::filesystem::file_type::fifo:
      return "a named pipe (FIFO)";
    case std::filesystem::file_type::character:
      return "a character device";
    case std::filesystem::file_type::block:
      return "a block device";
    case std::filesystem::file_type::socket:
      return "a socket";
    default:
      return "not a folder";
  }
}

}  // namespace

std::string ContentFolderProblem(const std::filesystem::path& folder) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(folder, ec);
  // Tested before the error code, which can be set for a missing path too and would give the
  // vaguer message.
  if (status.type() == std::filesystem::file_type::not_found) return "does not exist";
  if (ec) return "cannot be read: " + ec.message();
  if (status.type() != std::filesystem::file_type::directory) {
    const std::string kind = KindOf(status.type());
    // A socket gives "is a socket, not a folder"; the fallback kind is handled apart so that the
    // phrase is not said twice.
    return kind == "not a folder" ? "is not a folder" : "is " + kind + ", not a folder";
  }
  // Listing it is the test that it can be read (permissions alone do not tell, for example
  // for the superuser).
  std::filesystem::directory_iterator listing(folder, ec);
  if (ec) return "cannot be read: " + ec.message();
  return {};
}

std::filesystem::path DefaultContentFolder(const std::filesystem::path& binary,
                                           const std::filesystem::path& relativeToBinary,
                                           const std::filesystem::path& sourceContent) {
  std::error_code ec;
  if (!binary.empty()) {
    // Normalising works on the text alone: /opt/bin/app with ../share/content gives
    // /opt/share/content.
    const std::filesystem::path installed =
        (binary.parent_path() / relativeToBinary).lexically_normal();
    if (std::filesystem::is_directory(installed, ec)) return installed;
  }
  return sourceContent;
}

bool RunsFromBuildTree() {
  std::error_code ec;
  const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", ec);
  // With the link unreadable no installed folder can be found, which matches DefaultContentFolder
  // falling back to the source tree.
  if (ec) return true;
  return !std::filesystem::is_directory(
      (binary.parent_path() / SIGHTLINE_CONTENT_FROM_BINARY).lexically_normal(), ec);
}

std::filesystem::path DefaultContentFolder() {
  std::error_code ec;
  // The program's own file, whatever folder it was started from or through which link.
  const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", ec);
  // An empty path skips the lookup beside the binary.
  return DefaultContentFolder(ec ? std::filesystem::path() : binary, SIGHTLINE_CONTENT_FROM_BINARY,
                              std::filesystem::path(SIGHTLINE_SOURCE_DIR) / "content");
}

}  // namespace app
