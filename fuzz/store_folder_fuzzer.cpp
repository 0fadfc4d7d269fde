// Fuzz target: the key-value store's folder as a start of the game finds it: the two slot files
// and the single file of earlier builds, each present or not, written from the input and then
// opened with FileKeyValueStore, saved twice and opened again.
//
// The input holds the files one after another, each after a line naming it:
//   ==store-a.slot
//   <bytes of store-a.slot>
//   ==store-b.slot
//   ...
// A file without its line is absent.
//
// For every input: opening never fails; the store starts from the newest intact slot, or, with
// none, from "store.json", or empty; nothing is lost: every file is still in place or was moved
// aside with its bytes unchanged, and what was moved aside stays so through the saves; the saves
// succeed (or say why not) and the next start reads exactly what was saved, with no complaint.

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/storage/file_key_value_store.h"
#include "engine/storage/storage_error.h"
#include "engine/storage/store_slot.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/store_checks.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

constexpr std::array<const char*, 3> kFileNames = {"store-a.slot", "store-b.slot", "store.json"};
using Files = std::array<std::optional<std::string>, 3>;

Files Split(std::string_view text) {
  Files files;
  int current = -1;
  std::size_t contentStart = 0;
  const auto close = [&](std::size_t end) {
    if (current >= 0)
      files[static_cast<std::size_t>(current)] =
          std::string(text.substr(contentStart, end - contentStart));
  };
  for (std::size_t lineStart = 0; lineStart <= text.size();) {
    std::size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
    for (std::size_t k = 0; k < kFileNames.size(); ++k) {
      if (line.size() != 2 + std::strlen(kFileNames[k]) || !line.starts_with("==") ||
          line.substr(2) != kFileNames[k])
        continue;
      // The line break before a file's line belongs to that line.
      close(lineStart == 0 ? 0 : lineStart - 1);
      current = static_cast<int>(k);
      contentStart = std::min(lineEnd + 1, text.size());
      break;
    }
    if (lineEnd == text.size()) break;
    lineStart = lineEnd + 1;
  }
  close(text.size());
  return files;
}

std::string Join(const Files& files) {
  std::string text;
  for (std::size_t k = 0; k < files.size(); ++k) {
    if (!files[k]) continue;
    if (!text.empty()) text += '\n';
    text += "==" + std::string(kFileNames[k]) + "\n" + *files[k];
  }
  return text;
}

std::optional<std::string> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  fuzz::Check(static_cast<bool>(out), "the fuzz folder cannot be written");
}

// What the store must start from: the newest intact slot (slot a on a tie), else "store.json".
engine::StoreValues ExpectedValues(const Files& files) {
  std::optional<std::uint64_t> newest;
  engine::StoreValues values;
  for (std::size_t k = 0; k < 2; ++k) {
    if (!files[k]) continue;
    try {
      const engine::StoreSlot slot = engine::StoreSlot::Decode(*files[k], kFileNames[k]);
      engine::StoreValues read = engine::FileKeyValueStore::Deserialize(slot.body, kFileNames[k]);
      if (!newest || slot.sequence > *newest) {
        newest = slot.sequence;
        values = std::move(read);
      }
    } catch (const engine::StorageError&) {
    }
  }
  if (newest || !files[2]) return values;
  try {
    return engine::FileKeyValueStore::Deserialize(*files[2], kFileNames[2]);
  } catch (const engine::StorageError&) {
    return {};
  }
}

std::filesystem::path Folder() {
  std::error_code ec;
  const std::filesystem::path shm = "/dev/shm";
  const std::filesystem::path base =
      std::filesystem::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0
          ? shm
          : std::filesystem::temp_directory_path();
  return base / ("sightline-fuzz-store-" + std::to_string(::getpid()));
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
  size = LLVMFuzzerMutate(data, size, maxSize);
  if (seed % 2 == 0) return size;
  Files files = Split(fuzz::Text(data, size));
  bool fitted = false;
  for (std::size_t k = 0; k < 2; ++k)
    if (files[k] && (seed / 2 % 2 == k || seed / 4 % 2 == 0))
      fitted |= fuzz::FitSlotHeader(*files[k]);
  const std::string text = Join(files);
  if (!fitted || text.size() > maxSize) return size;
  std::memcpy(data, text.data(), text.size());
  return text.size();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Files files = Split(fuzz::Text(data, size));
  const std::filesystem::path folder = Folder();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  for (std::size_t k = 0; k < files.size(); ++k)
    if (files[k]) WriteBytes(folder / kFileNames[k], *files[k]);

  fuzz::LogGuard log;
  engine::FileKeyValueStore store(folder);
  fuzz::Check(store.Values() == ExpectedValues(files),
              "the store did not start from the newest intact slot or \"store.json\"");

  // Nothing is lost: each file is in place or moved aside, with the same bytes.
  std::vector<std::pair<std::filesystem::path, std::string>> asides;
  for (const std::filesystem::path& aside : store.SetAsidePaths()) {
    std::optional<std::string> bytes = ReadBytes(aside);
    fuzz::Check(bytes.has_value(), "a file said to be set aside is not there");
    asides.emplace_back(aside, std::move(*bytes));
  }
  for (std::size_t k = 0; k < files.size(); ++k) {
    if (!files[k]) continue;
    const std::optional<std::string> inPlace = ReadBytes(folder / kFileNames[k]);
    bool kept = inPlace == files[k];
    for (const auto& [path, bytes] : asides) kept = kept || (!inPlace && bytes == *files[k]);
    fuzz::Check(kept, std::string(kFileNames[k]) + " was neither kept nor set aside whole");
  }

  // Two saves (both slots get written), the second with a change.
  const bool saved = store.Save();
  store.SetInt("fuzz.saves", 2);
  const bool savedAgain = saved && store.Save();
  if (!savedAgain) {
    fuzz::Check(log.Errors() != 0, "a save failed without saying why");
  } else {
    log.Clear();
    engine::FileKeyValueStore next(folder);
    fuzz::Check(log.Errors() == 0 && log.Warnings() == 0 && next.SetAsidePaths().empty(),
                "the store saved twice does not open cleanly");
    fuzz::Check(next.Values() == store.Values(), "the next start reads other values than saved");
  }
  for (const auto& [path, bytes] : asides)
    fuzz::Check(ReadBytes(path) == bytes, "a file set aside was changed by a save");
  std::filesystem::remove_all(folder);
  return 0;
}
