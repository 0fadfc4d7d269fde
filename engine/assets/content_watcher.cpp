/*
 * Turns inotify's per-folder events into a sorted list of changed .json paths. The constructor
 * opens a non-blocking descriptor and walks the folder tree; folders_ then maps each watch number
 * to its folder, because an event carries just that number and a bare name. Changes drains the
 * descriptor and joins the two, adding watches as folders appear. On other systems the class keeps
 * its interface but holds only the reason in problem_.
 */
#include "engine/assets/content_watcher.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <system_error>

#if defined(__linux__)
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace engine {

#if defined(__linux__)

namespace {

// Plain modification events are not asked for, so a file written in many pieces is reported when
// its writer closes it.
constexpr uint32_t kFileEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE;
constexpr uint32_t kFolderEvents = IN_CREATE | IN_MOVED_TO;

}  // namespace

ContentWatcher::ContentWatcher(const std::filesystem::path& root) {
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) {
    problem_ = std::string("inotify cannot start: ") + std::strerror(errno);
    return;
  }
  Watch(root);
  // No entry means that not even the root could be watched. Resetting fd_ makes Watching() false,
  // while problem_ keeps the reason.
  if (folders_.empty()) {
    ::close(fd_);
    fd_ = -1;
  }
}

ContentWatcher::~ContentWatcher() {
  if (fd_ >= 0) ::close(fd_);
}

// The folder and every folder below it; links to folders are not followed, as validation does
// not follow them.
void ContentWatcher::Watch(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> pending = {folder};
  while (!pending.empty()) {
    const std::filesystem::path at = std::move(pending.back());
    pending.pop_back();
    const int wd = inotify_add_watch(fd_, at.c_str(), kFileEvents | kFolderEvents | IN_ONLYDIR);
    if (wd < 0) {
      // The first failure is the one kept; the remaining folders are still tried.
      if (problem_.empty())
        problem_ = "\"" + at.string() + "\" cannot be watched: " + std::strerror(errno);
      continue;
    }
    // inotify returns the same number for a folder it already watches, so watching it again under
    // a new path replaces the old path here.
    folders_[wd] = at;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(at, ec), end; !ec && it != end; it.increment(ec))
      if (!it->is_symlink(ec) && it->is_directory(ec)) pending.push_back(it->path());
  }
}

std::vector<std::filesystem::path> ContentWatcher::Changes() {
  std::set<std::filesystem::path> changed;
  if (fd_ < 0) return {};
  alignas(inotify_event) char buffer[16 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) break;  // EAGAIN: nothing more is pending
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      // Events vary in size: a fixed header, then len bytes of name with its padding.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      const auto folder = folders_.find(event->wd);
      if (folder == folders_.end() || event->len == 0) continue;
      const std::filesystem::path path = folder->second / event->name;
      if ((event->mask & IN_ISDIR) != 0) {
        if ((event->mask & kFolderEvents) != 0) Watch(path);
        continue;
      }
      if ((event->mask & kFileEvents) != 0 && path.extension() == ".json") changed.insert(path);
    }
  }
  return {changed.begin(), changed.end()};
}

#else

ContentWatcher::ContentWatcher(const std::filesystem::path&) {
  problem_ = "watching files needs Linux's inotify";
}
ContentWatcher::~ContentWatcher() = default;
void ContentWatcher::Watch(const std::filesystem::path&) {}
std::vector<std::filesystem::path> ContentWatcher::Changes() {
  return {};
}

#endif

}  // namespace engine
