/*
 * Tests a path as a content folder and words the first problem found so that it can follow the
 * folder's name in a message. The checks go from existence to kind to an actual listing.
 */
#include "app/content_folder.h"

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
    // This text also tells the caller that there is no better name for the kind: a FIFO gives "is
    // a named pipe (FIFO), not a folder", an unnamed kind just "is not a folder".
    default:
      return "not a folder";
  }
}

}  // namespace

std::string ContentFolderProblem(const std::filesystem::path& folder) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(folder, ec);
  // Comes before the test of `ec`, which may be set for a missing path too.
  if (status.type() == std::filesystem::file_type::not_found) return "does not exist";
  if (ec) return "cannot be read: " + ec.message();
  if (status.type() != std::filesystem::file_type::directory) {
    const std::string kind = KindOf(status.type());
    return kind == "not a folder" ? "is not a folder" : "is " + kind + ", not a folder";
  }
  // Listing it is the test that it can be read (permissions alone do not tell, for example
  // for the superuser).
  std::filesystem::directory_iterator listing(folder, ec);
  if (ec) return "cannot be read: " + ec.message();
  return {};
}

}  // namespace app
