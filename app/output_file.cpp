/*
 * Writes to a temporary file beside the target and renames it over the target in Keep; a non-empty
 * partial_ marks a file that the destructor still has to remove.
 */
#include "app/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace app {

OutputFile::~OutputFile() {
  if (partial_.empty()) return;
  stream_.close();
  std::error_code ec;
  std::filesystem::remove(partial_, ec);
}

std::string OutputFile::Open(const std::filesystem::path& path, std::ios::openmode mode) {
  path_ = path;
  struct stat info {};
  const bool direct = ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
  if (!direct) partial_ = path.string() + ".partial-" + std::to_string(::getpid());
  stream_.open(direct ? path : partial_, mode | std::ios::out | std::ios::trunc);
  if (stream_) return {};
  // Copied before the clear below, which may change errno.
  const int error = errno;
  partial_.clear();
  return std::string("cannot be written: ") + std::strerror(error);
}

std::string OutputFile::Keep() {
  if (partial_.empty()) return {};
  stream_.flush();
  // The stream's file descriptor follows the file to its new name.
  if (std::rename(partial_.c_str(), path_.c_str()) != 0) {
    // partial_ stays set here, so Keep can be tried again and the destructor otherwise removes the
    // file.
    const int error = errno;
    return "cannot be put in place of the file of that name: " + std::string(std::strerror(error));
  }
  partial_.clear();
  return {};
}

}  // namespace app
