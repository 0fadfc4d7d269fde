#pragma once
// ContentWatcher: tells which JSON files under a content folder were written, moved in or removed
// since it was last asked, through Linux's inotify (one watch per folder, new subfolders watched
// as they appear). Asking never blocks: the events that are pending are read and the rest wait.
// Editors save either in place (a close after writing) or by renaming a new file over the old
// one; both count. Where inotify is missing the watcher is not Watching and reports nothing.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace engine {

class ContentWatcher {
 public:
  explicit ContentWatcher(const std::filesystem::path& root);
  ~ContentWatcher();
  ContentWatcher(const ContentWatcher&) = delete;
  ContentWatcher& operator=(const ContentWatcher&) = delete;

  /// Whether the folder is watched; Problem() says why not.
  bool Watching() const { return fd_ >= 0; }
  const std::string& Problem() const { return problem_; }

  /// The JSON files changed since the last call, each once, sorted.
  std::vector<std::filesystem::path> Changes();

 private:
  void Watch(const std::filesystem::path& folder);

  int fd_ = -1;
  std::string problem_;
  std::map<int, std::filesystem::path> folders_;
};

}  // namespace engine
