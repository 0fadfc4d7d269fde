/*
 * Computes one running CRC-32 over the names, sizes and bytes of a folder's files, and returns it
 * with the number of files. The files are first collected and sorted, then fed to the checksum one
 * by one, because the result depends on the order of the bytes.
 */
#include "app/content_digest.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/content_root.h"

namespace app {
namespace {

// Continues `crc` over `size` more bytes, so feeding data in pieces gives the same value as
// feeding it at once.
std::uint32_t Add(std::uint32_t crc, const void* data, std::size_t size) {
  return static_cast<std::uint32_t>(
      ::crc32_z(crc, static_cast<const Bytef*>(data), static_cast<z_size_t>(size)));
}

}  // namespace

ContentDigest DigestContent(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  std::vector<std::pair<std::string, fs::path>> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec),
       end;
       !ec && it != end; it.increment(ec)) {
    // A link out of the folder is not its content (nothing may load it), so it is not read.
    if (it->is_symlink(ec) && !engine::OutsideFolder(it->path(), root).empty()) continue;
    if (it->is_regular_file(ec))
      files.emplace_back(fs::relative(it->path(), root, ec).generic_string(), it->path());
  }
  // Directory iteration has no fixed order; sorting by relative name makes the result repeatable.
  std::sort(files.begin(), files.end());

  std::uint32_t crc = static_cast<std::uint32_t>(::crc32_z(0L, Z_NULL, 0));
  std::array<char, 1 << 16> buffer{};
  for (const auto& [name, path] : files) {
    crc = Add(crc, name.data(), name.size() + 1);  // with its terminating zero
    std::ifstream in(path, std::ios::binary);
    const std::uintmax_t size = fs::file_size(path, ec);
    if (!in || ec) {
      static constexpr char kUnreadable[] = "unreadable";
      crc = Add(crc, kUnreadable, sizeof kUnreadable);
      continue;
    }
    std::array<unsigned char, 8> sizeBytes{};
    // Lowest byte first whatever the machine's byte order: a size of 258 gives 2, 1, then six
    // zeros.
    for (int i = 0; i < 8; ++i) sizeBytes[i] = static_cast<unsigned char>(size >> (8 * i));
    crc = Add(crc, sizeBytes.data(), sizeBytes.size());
    while (in) {
      in.read(buffer.data(), buffer.size());
      // The last read is usually short, so gcount and not the buffer's size says how much to add.
      crc = Add(crc, buffer.data(), static_cast<std::size_t>(in.gcount()));
    }
  }
  return {crc, static_cast<std::int64_t>(files.size())};
}

}  // namespace app
