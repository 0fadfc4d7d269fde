// Cost of saving the store: a save of a document of about 2 KB through FileKeyValueStore (whole
// file to a temporary, fsync, rename, folder fsync), beside writing and fsyncing a file of the
// same size in place. The paired benchmark runs both in every iteration and reports the ratio.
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

namespace {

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

void StoreSave(engine::FileKeyValueStore& store, const std::string& document, int i) {
  store.SetString("p", document);
  store.SetInt("GdprConsent", i & 1);
  if (!store.Save()) throw std::runtime_error("save failed");
}

void DirectWrite(const std::filesystem::path& path, const std::string& contents) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("open failed");
  ssize_t written = ::write(fd, contents.data(), contents.size());
  bool ok = written == static_cast<ssize_t>(contents.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok) throw std::runtime_error("write failed");
}

void BM_FileStoreSave(benchmark::State& state) {
  BenchFolder folder;
  engine::FileKeyValueStore store(folder.Path());
  const std::string document = SaveDocument();
  int i = 0;
  for (auto _ : state) StoreSave(store, document, i++);
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(std::filesystem::file_size(store.FilePath())));
}
BENCHMARK(BM_FileStoreSave)->Unit(benchmark::kMicrosecond);

void BM_DirectWriteAndFsync(benchmark::State& state) {
  BenchFolder folder;
  // The same bytes the store writes.
  const std::string contents =
      engine::FileKeyValueStore::Serialize({{"GdprConsent", 1}, {"p", SaveDocument()}});
  const std::filesystem::path path = folder.Path() / "direct.json";
  for (auto _ : state) DirectWrite(path, contents);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(contents.size()));
}
BENCHMARK(BM_DirectWriteAndFsync)->Unit(benchmark::kMicrosecond);

// Both in each iteration, so that both see the same state of the disk; the reported time is the
// store's, and "ratio" is store time over direct time.
void BM_StoreSaveOverDirectWrite(benchmark::State& state) {
  BenchFolder folder;
  engine::FileKeyValueStore store(folder.Path());
  const std::string document = SaveDocument();
  const std::string contents =
      engine::FileKeyValueStore::Serialize({{"GdprConsent", 1}, {"p", document}});
  const std::filesystem::path direct = folder.Path() / "direct.json";
  using Clock = std::chrono::steady_clock;
  double storeSeconds = 0;
  double directSeconds = 0;
  int i = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    StoreSave(store, document, i++);
    auto middle = Clock::now();
    DirectWrite(direct, contents);
    auto end = Clock::now();
    double storeTime = std::chrono::duration<double>(middle - start).count();
    storeSeconds += storeTime;
    directSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(storeTime);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["file_bytes"] = static_cast<double>(contents.size());
  state.counters["store_us"] = storeSeconds / n * 1e6;
  state.counters["direct_us"] = directSeconds / n * 1e6;
  state.counters["ratio"] = directSeconds > 0 ? storeSeconds / directSeconds : 0;
}
BENCHMARK(BM_StoreSaveOverDirectWrite)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
