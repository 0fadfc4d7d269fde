#pragma once
// OutputFile: a file a command writes (a recording, a transcript) that replaces a file of that
// name only once the command has got as far as to write it. Until Keep() the text goes to a new
// file beside it ("<name>.partial-<pid>"), so a command that stops before its run starts (the
// content cannot be played, say) leaves an existing file of that name as it was. A name that is
// not a regular file (a terminal, a pipe, /dev/stdout) is written directly: there is nothing there
// to lose.

#include <filesystem>
#include <fstream>
#include <string>

namespace app {

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  /// Removes the new file when it was not kept.
  ~OutputFile();

  /// Opens the new file for `path`. Returns what is wrong ("cannot be written: Permission
  /// denied"), or empty.
  std::string Open(const std::filesystem::path& path, std::ios::openmode mode);
  /// Moves the new file into place (once; later calls do nothing). Returns what is wrong, or
  /// empty. The stream stays open and writes on into the file kept.
  std::string Keep();

  bool IsOpen() const { return stream_.is_open(); }
  std::ofstream& Stream() { return stream_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path partial_;  // empty: written directly, or kept
  std::ofstream stream_;
};

}  // namespace app
