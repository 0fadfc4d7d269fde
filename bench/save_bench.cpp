// Saving the player's document: every change of a save section writes the whole document
// through the file store (the older of its two slot files, written in place and flushed once).
// The cost is compared with a plain write and flush of a file of the same size.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/services/services.h"
#include "engine/storage/file_key_value_store.h"
#include "game/level_flow/progress_holder.h"
#include "game/player_data/abilities_holder.h"
#include "game/player_data/currency_holder.h"
#include "game/player_data/player.h"

namespace {

using Clock = std::chrono::steady_clock;

// Keeps the save log lines off the terminal; formatting them is still part of the cost.
class DiscardingSink final : public engine::LogSink {
 public:
  void Write(const engine::LogEntry&) override {}
};

// A played-in save: progress, a wallet and all four abilities, in a store of its own folder.
class SaveSetup {
 public:
  SaveSetup() {
    folder_ = std::filesystem::temp_directory_path() /
              ("sightline-save-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    engine::Log::AddSink(&sink_);
    auto store = std::make_shared<engine::FileKeyValueStore>(folder_);
    engine::Services::SetStore(store);
    engine::Services::Store().SetInt("GdprConsent", 1);

    player = std::make_shared<Velmora::Player::Player>();
    auto progress = std::make_shared<Velmora::Leveling::ProgressHolder>(0, 40);
    auto wallet = std::make_shared<Velmora::CurrencyHolder::CurrencyHolder>();
    auto abilities = std::make_shared<AbilitiesHolder>();
    abilities->AddSkill(Weapon::Ammo::WeaponAbility::Default);
    abilities->SetCurrentSkill(Weapon::Ammo::WeaponAbility::Default);
    player->AddHolders({progress, wallet, abilities});
    for (int i = 0; i < 57; ++i) progress->IncrementLevelProgress();
    wallet->AddCurrency(12345);
    for (int a = 1; a <= 3; ++a) abilities->AddSkill(static_cast<Weapon::Ammo::WeaponAbility>(a));
    player->SaveAll();
    fileSize = std::filesystem::file_size(store->CurrentSlotPath());
    directPath = folder_ / "direct.bin";
  }
  ~SaveSetup() {
    player.reset();
    engine::Services::SetStore(nullptr);
    engine::Log::RemoveSink(&sink_);
    std::filesystem::remove_all(folder_);
  }
  SaveSetup(const SaveSetup&) = delete;
  SaveSetup& operator=(const SaveSetup&) = delete;

  std::shared_ptr<Velmora::Player::Player> player;
  std::uintmax_t fileSize = 0;
  std::filesystem::path directPath;

 private:
  std::filesystem::path folder_;
  DiscardingSink sink_;
};

// Writes `bytes` to `path` and flushes it to the disk: open, write, fsync, close.
void WriteAndFlush(const std::filesystem::path& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) throw std::runtime_error("cannot open " + path.string());
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      ::close(fd);
      throw std::runtime_error("cannot write " + path.string());
    }
    done += static_cast<size_t>(n);
  }
  ::fsync(fd);
  ::close(fd);
}

double Microseconds(Clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

void BM_SaveWholeDocumentThroughFileStore(benchmark::State& state) {
  SaveSetup setup;
  for (auto _ : state) setup.player->SaveAll();
  state.counters["file_bytes"] = static_cast<double>(setup.fileSize);
}
BENCHMARK(BM_SaveWholeDocumentThroughFileStore)->Unit(benchmark::kMicrosecond);

void BM_WriteAndFlushSameSizeDirectly(benchmark::State& state) {
  SaveSetup setup;
  const std::string bytes(static_cast<size_t>(setup.fileSize), 'x');
  for (auto _ : state) WriteAndFlush(setup.directPath, bytes);
  state.counters["file_bytes"] = static_cast<double>(setup.fileSize);
}
BENCHMARK(BM_WriteAndFlushSameSizeDirectly)->Unit(benchmark::kMicrosecond);

// Both in turn in each iteration, so that they meet the same disk conditions; "ratio" is the
// save's time over the direct write's.
void BM_SaveOverDirectWriteRatio(benchmark::State& state) {
  SaveSetup setup;
  const std::string bytes(static_cast<size_t>(setup.fileSize), 'x');
  Clock::duration save{}, direct{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    setup.player->SaveAll();
    const auto t1 = Clock::now();
    WriteAndFlush(setup.directPath, bytes);
    const auto t2 = Clock::now();
    save += t1 - t0;
    direct += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["save_us"] = Microseconds(save) / n;
  state.counters["direct_us"] = Microseconds(direct) / n;
  state.counters["ratio"] = direct.count() > 0 ? Microseconds(save) / Microseconds(direct) : 0.0;
  state.counters["file_bytes"] = static_cast<double>(setup.fileSize);
}
BENCHMARK(BM_SaveOverDirectWriteRatio)->Unit(benchmark::kMicrosecond);

}  // namespace
