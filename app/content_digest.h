#pragma once
// The digest of a content folder that a recording keeps, so that a replay can tell whether it
// plays the same content: crc32 over every regular file below the folder, in the order of their
// paths relative to it ('/'-separated), each as its path, a zero byte, its size and its bytes.
// A file that cannot be read counts with its path and a marker instead of its bytes. A symbolic
// link that leads out of the folder is left out: content may not load it, so it is not read.

#include <filesystem>

#include "app/recording.h"

namespace app {

ContentDigest DigestContent(const std::filesystem::path& root);

}  // namespace app
