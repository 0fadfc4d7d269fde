// Fuzz target: the key-value store's folder as a start of the game finds it: the two slot files
// and the single file of earlier builds, each present or not, written from the input and then
// opened with FileKeyValueStore, saved twice and opened again.
//
// The input holds the files one after another, each after a line naming it:
//   ==store-a.slot
//   <bytes of store-a.slot>
//   ==store-b.slot@
//   <bytes of a file outside the folder that store-b.slot is a symbolic link to>
//   ...
// A name may end in "@" (a symbolic link to a file elsewhere with the bytes), "@@" (a symbolic
// link that leads nowhere) or "/" (a folder); the bytes of the last two are ignored. A file
// without its line is absent.
//
// For every input: opening never fails; the store starts from the newest intact slot with a
// plausible save number, or, with none, from "store.json", or empty, and never from what is not a
// regular file in the folder; nothing is lost: every file is still in place or was moved aside
// with its bytes unchanged, and what was moved aside stays so through the saves; no file outside
// the folder is changed; the saves succeed (or say why not) and the next start reads exactly what
// was saved, with no complaint.

#include <unistd.h>

#include <algorithm>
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

// What is in a file's place.
enum class Kind { File, Link, DanglingLink, Folder };
constexpr std::array<std::string_view, 4> kKindSuffixes = {"", "@", "@@", "/"};

struct Entry {
  Kind kind = Kind::File;
  std::string bytes;
  bool operator==(const Entry&) const = default;
};
using Files = std::array<std::optional<Entry>, 3>;

Files Split(std::string_view text) {
  Files files;
  int current = -1;
  Kind kind = Kind::File;
  std::size_t contentStart = 0;
  const auto close = [&](std::size_t end) {
    if (current >= 0)
      files[static_cast<std::size_t>(current)] =
          Entry{kind, std::string(text.substr(contentStart, end - contentStart))};
  };
  for (std::size_t lineStart = 0; lineStart <= text.size();) {
    std::size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
    for (std::size_t k = 0; k < kFileNames.size() && line.starts_with("=="); ++k) {
      const std::string_view name = kFileNames[k];
      if (line.substr(2, name.size()) != name) continue;
      const std::string_view suffix = line.substr(2 + name.size());
      const auto found = std::find(kKindSuffixes.begin(), kKindSuffixes.end(), suffix);
      if (found == kKindSuffixes.end()) continue;
      // The line break before a file's line belongs to that line.
      close(lineStart == 0 ? 0 : lineStart - 1);
      current = static_cast<int>(k);
      kind = static_cast<Kind>(found - kKindSuffixes.begin());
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
    text += "==" + std::string(kFileNames[k]) +
            std::string(kKindSuffixes[static_cast<std::size_t>(files[k]->kind)]) + "\n" +
            files[k]->bytes;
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

// What the store must start from: the newest intact slot with a plausible save number (slot a on
// a tie), else "store.json"; only regular files count.
engine::StoreValues ExpectedValues(const Files& files) {
  std::optional<std::uint64_t> newest;
  engine::StoreValues values;
  for (std::size_t k = 0; k < 2; ++k) {
    if (!files[k] || files[k]->kind != Kind::File) continue;
    try {
      const engine::StoreSlot slot = engine::StoreSlot::Decode(files[k]->bytes, kFileNames[k]);
      if (slot.sequence > engine::FileKeyValueStore::kLargestSaveNumber) continue;
      engine::StoreValues read = engine::FileKeyValueStore::Deserialize(slot.body, kFileNames[k]);
      if (!newest || slot.sequence > *newest) {
        newest = slot.sequence;
        values = std::move(read);
      }
    } catch (const engine::StorageError&) {
    }
  }
  if (newest || !files[2] || files[2]->kind != Kind::File) return values;
  try {
    return engine::FileKeyValueStore::Deserialize(files[2]->bytes, kFileNames[2]);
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
      fitted |= fuzz::FitSlotHeader(files[k]->bytes);
  const std::string text = Join(files);
  if (!fitted || text.size() > maxSize) return size;
  std::memcpy(data, text.data(), text.size());
  return text.size();
}

namespace {

// What is at `path` now (nothing: absent), in the terms of an input.
std::optional<Entry> EntryAt(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
  if (ec || status.type() == std::filesystem::file_type::not_found) return std::nullopt;
  if (std::filesystem::is_directory(status)) return Entry{Kind::Folder, {}};
  if (std::filesystem::is_symlink(status)) {
    const std::filesystem::path target = std::filesystem::read_symlink(path, ec);
    if (!std::filesystem::exists(target, ec)) return Entry{Kind::DanglingLink, {}};
    return Entry{Kind::Link, ReadBytes(target).value_or("")};
  }
  return Entry{Kind::File, ReadBytes(path).value_or("")};
}

// The entry as written: the bytes of a dangling link or a folder are not kept.
Entry Written(const Entry& entry) {
  if (entry.kind == Kind::DanglingLink || entry.kind == Kind::Folder) return {entry.kind, {}};
  return entry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Files files = Split(fuzz::Text(data, size));
  const std::filesystem::path root = Folder();
  const std::filesystem::path folder = root / "store";
  const std::filesystem::path outside = root / "outside";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(folder);
  std::filesystem::create_directories(outside);
  for (std::size_t k = 0; k < files.size(); ++k) {
    if (!files[k]) continue;
    const std::filesystem::path path = folder / kFileNames[k];
    const std::filesystem::path target = outside / kFileNames[k];
    switch (files[k]->kind) {
      case Kind::File:
        WriteBytes(path, files[k]->bytes);
        break;
      case Kind::Link:
        WriteBytes(target, files[k]->bytes);
        std::filesystem::create_symlink(target, path);
        break;
      case Kind::DanglingLink:
        std::filesystem::create_symlink(outside / "nothing", path);
        break;
      case Kind::Folder:
        std::filesystem::create_directories(path / "inside");
        break;
    }
  }

  fuzz::LogGuard log;
  engine::FileKeyValueStore store(folder);
  fuzz::Check(store.Values() == ExpectedValues(files),
              "the store did not start from the newest intact slot or \"store.json\"");

  // Nothing is lost: each file is in place or moved aside, as it was.
  std::vector<std::pair<std::filesystem::path, Entry>> asides;
  for (const std::filesystem::path& aside : store.SetAsidePaths()) {
    std::optional<Entry> entry = EntryAt(aside);
    fuzz::Check(entry.has_value(), "a file said to be set aside is not there");
    asides.emplace_back(aside, std::move(*entry));
  }
  for (std::size_t k = 0; k < files.size(); ++k) {
    if (!files[k]) continue;
    const Entry written = Written(*files[k]);
    const std::optional<Entry> inPlace = EntryAt(folder / kFileNames[k]);
    bool kept = inPlace == written;
    for (const auto& [path, entry] : asides) kept = kept || (!inPlace && entry == written);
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
  for (const auto& [path, entry] : asides)
    fuzz::Check(EntryAt(path) == entry, "a file set aside was changed by a save");
  // Links are never written through.
  for (std::size_t k = 0; k < files.size(); ++k)
    if (files[k] && files[k]->kind == Kind::Link)
      fuzz::Check(ReadBytes(outside / kFileNames[k]) == files[k]->bytes,
                  "a file outside the folder was changed through a link");
  std::filesystem::remove_all(root);
  return 0;
}
