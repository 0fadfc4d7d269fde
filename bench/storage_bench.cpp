// Cost of saving the store: a save of a document of about 2 KB through FileKeyValueStore (the
// older slot written in place and flushed once), beside plain writes and flushes of the same
// bytes, and beside the way earlier builds saved (a temporary file, its flush, a rename and a
// folder flush). The paired benchmark runs all of them in every iteration and reports ratios.
// Files go to the temporary folder (TMPDIR); point it at the disk to be measured.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/storage/file_key_value_store.h"
#include "engine/storage/store_slot.h"

namespace {

using Clock = std::chrono::steady_clock;

class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "sightline-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~BenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A save document of the game's shape, padded with owned abilities to about 2 KB.
std::string SaveDocument() {
  std::string document =
      "{\"cl\":41,\"gl\":42,\"gameCount\":97,\"c\":12500,\"subs\":3,\"ownAbilities\":[";
  while (document.size() < 2000) document += "0,1,2,3,";
  document += "0],\"currAbility\":2}";
  return document;
}

// The bytes one save writes: a slot holding the store's text.
std::string SlotBytes() {
  return engine::StoreSlot::Encode(
      1, engine::FileKeyValueStore::Serialize({{"GdprConsent", 1}, {"p", SaveDocument()}}));
}

void StoreSave(engine::FileKeyValueStore& store, const std::string& document, int i) {
  store.SetString("p", document);
  store.SetInt("GdprConsent", i & 1);
  if (!store.Save()) throw std::runtime_error("save failed");
}

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}

// The plain way to put bytes on the disk: open (emptying the file), write, fsync, close.
void WriteAndFsync(const std::filesystem::path& path, const std::string& contents) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  Check(fd >= 0, "open failed");
  const bool ok =
      ::write(fd, contents.data(), contents.size()) == static_cast<ssize_t>(contents.size()) &&
      ::fsync(fd) == 0;
  ::close(fd);
  Check(ok, "write failed");
}

// The least a flushed write can cost: the same bytes over themselves, in place, fdatasync.
void OverwriteAndFdatasync(const std::filesystem::path& path, const std::string& contents) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  Check(fd >= 0, "open failed");
  const bool ok =
      ::pwrite(fd, contents.data(), contents.size(), 0) == static_cast<ssize_t>(contents.size()) &&
      ::fdatasync(fd) == 0;
  ::close(fd);
  Check(ok, "write failed");
}

// How earlier builds saved: a temporary file, flushed, renamed over the file, folder flushed.
void RenameSave(const std::filesystem::path& path, const std::string& contents) {
  const std::filesystem::path temp = path.string() + ".tmp";
  WriteAndFsync(temp, contents);
  Check(std::rename(temp.c_str(), path.c_str()) == 0, "rename failed");
  const int folder = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  Check(folder >= 0, "open folder failed");
  const bool ok = ::fsync(folder) == 0;
  ::close(folder);
  Check(ok, "folder fsync failed");
}

void BM_FileStoreSave(benchmark::State& state) {
  BenchFolder folder;
  engine::FileKeyValueStore store(folder.Path());
  const std::string document = SaveDocument();
  int i = 0;
  for (auto _ : state) StoreSave(store, document, i++);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(
                                                   store.CurrentSlotPath())));
}
BENCHMARK(BM_FileStoreSave)->Unit(benchmark::kMicrosecond);

void BM_WriteAndFsync(benchmark::State& state) {
  BenchFolder folder;
  const std::string contents = SlotBytes();
  const std::filesystem::path path = folder.Path() / "direct.bin";
  for (auto _ : state) WriteAndFsync(path, contents);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(contents.size()));
}
BENCHMARK(BM_WriteAndFsync)->Unit(benchmark::kMicrosecond);

void BM_RenameSaveOfEarlierBuilds(benchmark::State& state) {
  BenchFolder folder;
  const std::string contents = SlotBytes();
  const std::filesystem::path path = folder.Path() / "store.json";
  for (auto _ : state) RenameSave(path, contents);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(contents.size()));
}
BENCHMARK(BM_RenameSaveOfEarlierBuilds)->Unit(benchmark::kMicrosecond);

// All four in each iteration, so that they meet the same state of the disk. The reported time
// is the store's; "ratio" is the store's time over the plain write and fsync of the same bytes,
// "floor_ratio" over an in-place overwrite with fdatasync, "rename_ratio" is the save of earlier
// builds over the plain write.
void BM_StoreSaveOverPlainWrite(benchmark::State& state) {
  BenchFolder folder;
  engine::FileKeyValueStore store(folder.Path());
  const std::string document = SaveDocument();
  const std::string contents = SlotBytes();
  const std::filesystem::path direct = folder.Path() / "direct.bin";
  const std::filesystem::path floor = folder.Path() / "floor.bin";
  const std::filesystem::path renamed = folder.Path() / "store.json";
  double storeSeconds = 0;
  double directSeconds = 0;
  double floorSeconds = 0;
  double renameSeconds = 0;
  const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
  int i = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    StoreSave(store, document, i++);
    const auto t1 = Clock::now();
    WriteAndFsync(direct, contents);
    const auto t2 = Clock::now();
    OverwriteAndFdatasync(floor, contents);
    const auto t3 = Clock::now();
    RenameSave(renamed, contents);
    const auto t4 = Clock::now();
    storeSeconds += seconds(t1 - t0);
    directSeconds += seconds(t2 - t1);
    floorSeconds += seconds(t3 - t2);
    renameSeconds += seconds(t4 - t3);
    state.SetIterationTime(seconds(t1 - t0));
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["file_bytes"] = static_cast<double>(contents.size());
  state.counters["store_us"] = storeSeconds / n * 1e6;
  state.counters["direct_us"] = directSeconds / n * 1e6;
  state.counters["floor_us"] = floorSeconds / n * 1e6;
  state.counters["rename_us"] = renameSeconds / n * 1e6;
  state.counters["ratio"] = directSeconds > 0 ? storeSeconds / directSeconds : 0;
  state.counters["floor_ratio"] = floorSeconds > 0 ? storeSeconds / floorSeconds : 0;
  state.counters["rename_ratio"] = directSeconds > 0 ? renameSeconds / directSeconds : 0;
}
BENCHMARK(BM_StoreSaveOverPlainWrite)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
