#include "engine/assets/content_root.h"

#include <system_error>

#include "engine/core/escape_control.h"

namespace engine {
namespace {

std::filesystem::path& Root() {
  static std::filesystem::path root;
  return root;
}

// `path` with every symbolic link of the part that exists resolved, and "." and ".." removed.
std::filesystem::path Resolved(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  if (ec) absolute = path;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, ec);
  if (ec) resolved = absolute;
  return resolved.lexically_normal();
}

}  // namespace

void SetContentRoot(const std::filesystem::path& folder) {
  Root() = folder.empty() ? std::filesystem::path() : Resolved(folder);
}

const std::filesystem::path& ContentRoot() {
  return Root();
}

namespace {

std::string Outside(const std::filesystem::path& file, const std::filesystem::path& root) {
  const std::filesystem::path resolved = Resolved(file);
  // Inside when the root is a leading part of the resolved path, name by name.
  auto at = resolved.begin();
  for (auto part = root.begin(); part != root.end(); ++part, ++at) {
    if (part->empty()) continue;  // the empty last part of a root that ends in a separator
    if (at == resolved.end() || *at != *part)
      return "resolves outside the content folder \"" + EscapeControlCharacters(root.string()) +
             "\"";
  }
  return {};
}

}  // namespace

std::string OutsideContentRoot(const std::filesystem::path& file) {
  return Root().empty() ? std::string() : Outside(file, Root());
}

std::string OutsideFolder(const std::filesystem::path& file, const std::filesystem::path& folder) {
  return Outside(file, Resolved(folder));
}

}  // namespace engine
