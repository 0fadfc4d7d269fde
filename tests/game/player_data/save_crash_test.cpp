// Crash test of the save path. A child process plays wins, losses and purchases through the
// game's own actions (the win's payment, the shop's purchase) on the file store, and is killed
// with SIGKILL at a random moment; it tells the parent, through a pipe, the store's values before
// each save and when that save has returned. After each kill the parent opens the store as the next
// start of the game would: nothing may be unreadable, and the values must be those of the last save
// that returned, or of the save under way when the kill came (its bytes may all have been written),
// never anything older, newer or in between. Each stored document holds whole actions: its coins
// are 100 per level won less the price of every ability bought. The next child goes on from what
// is there.
//
// The suite kills 40 times; SIGHTLINE_CRASH_KILLS sets another count (scripts/crashtest runs
// 500 or more).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/file_key_value_store.h"
#include "engine/storage/memory_key_value_store.h"
#include "game/level_flow/game_loader.h"
#include "game/ui/shop_window.h"
#include "tests/game/player_data/save_sections.h"

namespace {

using Weapon::Ammo::WeaponAbility;

constexpr std::int32_t kPrice = 150;

void WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ::_exit(5);
    done += static_cast<std::size_t>(n);
  }
}

// The file store, telling the pipe "B<length>\n<values>" before each save and "E\n" once it has
// returned true ("F\n" when it failed).
class ReportingStore final : public engine::KeyValueStore {
 public:
  ReportingStore(std::shared_ptr<engine::FileKeyValueStore> store, int reportFd)
      : store_(std::move(store)), reportFd_(reportFd) {}

  bool HasKey(const std::string& key) const override { return store_->HasKey(key); }
  int GetInt(const std::string& key, int fallback) const override {
    return store_->GetInt(key, fallback);
  }
  std::string GetString(const std::string& key, const std::string& fallback) const override {
    return store_->GetString(key, fallback);
  }
  void SetInt(const std::string& key, int value) override { store_->SetInt(key, value); }
  void SetString(const std::string& key, const std::string& value) override {
    store_->SetString(key, value);
  }
  void DeleteKey(const std::string& key) override { store_->DeleteKey(key); }
  void DeleteAll() override { store_->DeleteAll(); }
  bool Save() override {
    const std::string values = engine::FileKeyValueStore::Serialize(store_->Values());
    WriteAll(reportFd_, "B" + std::to_string(values.size()) + "\n" + values);
    const bool saved = store_->Save();
    WriteAll(reportFd_, saved ? "E\n" : "F\n");
    return saved;
  }

 private:
  std::shared_ptr<engine::FileKeyValueStore> store_;
  int reportFd_;
};

class DiscardingSink final : public engine::LogSink {
 public:
  void Write(const engine::LogEntry&) override {}
};

// The child: plays until it is killed. Never returns into the test framework. A kill cannot
// stop a system call half way, and the slot's bytes take a few microseconds to write against a
// flush of a few hundred, so almost every kill finds the slot written whole. On a `slowDisk` the
// child pauses between the two halves of each slot write, so that kills also leave slots half
// written.
[[noreturn]] void PlayAndSave(const std::filesystem::path& folder, int reportFd, std::uint32_t seed,
                              bool slowDisk) {
  try {
    static DiscardingSink sink;
    engine::Log::AddSink(&sink);
    std::mt19937 rng(seed);
    auto fileStore = std::make_shared<engine::FileKeyValueStore>(folder);
    if (slowDisk)
      fileStore->SetWriteHook([&rng](engine::OverwriteStage stage) {
        if (stage == engine::OverwriteStage::PartlyWritten) ::usleep(rng() % 400);
      });
    auto store = std::make_shared<ReportingStore>(fileStore, reportFd);
    engine::Services::SetStore(store);
    store->SetInt("GdprConsent", 1);
    save_test::Sections s = save_test::Compose();
    for (;;) {
      switch (rng() % 4) {
        case 0:
        case 1:  // a won level and its reward
          GameLoader::PayForWin(*s.wallet, *s.progress);
          break;
        case 2:  // a lost level
          s.progress->NextGame();
          break;
        default: {  // a visit to the shop
          const auto ability = static_cast<WeaponAbility>(1 + rng() % 3);
          if (!s.abilities->HasSkill(ability) && s.wallet->Currency() >= kPrice) {
            Ui::ShopWindow::Buy(*s.wallet, *s.abilities, ability, kPrice);
            s.abilities->SetCurrentSkill(ability);
          } else {
            s.wallet->AddSubs(1);
          }
        }
      }
    }
  } catch (...) {
  }
  ::_exit(4);
}

// What the child reported before it died.
struct Reports {
  std::optional<std::string> lastSaved;  // values of the last save that returned true
  std::optional<std::string> underWay;   // values of a save that had begun and not returned
  int saves = 0;
  bool failed = false;
};

Reports ParseReports(const std::string& bytes) {
  Reports reports;
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (bytes[at] == 'E' || bytes[at] == 'F') {
      if (at + 1 >= bytes.size()) break;
      reports.failed = reports.failed || bytes[at] == 'F';
      if (bytes[at] == 'E' && reports.underWay) {
        reports.lastSaved = reports.underWay;
        ++reports.saves;
      }
      reports.underWay.reset();
      at += 2;
      continue;
    }
    // "B<length>\n<values>"; a message cut off by the kill was sent before its save began.
    const std::size_t newline = bytes.find('\n', at);
    if (bytes[at] != 'B' || newline == std::string::npos) break;
    const std::size_t length = std::stoul(bytes.substr(at + 1, newline - at - 1));
    if (newline + 1 + length > bytes.size()) break;
    reports.underWay = bytes.substr(newline + 1, length);
    at = newline + 1 + length;
  }
  return reports;
}

// Reads from `fd` into `out` until `deadline`, or until the end when there is none.
void ReadReports(int fd, std::string& out,
                 std::optional<std::chrono::steady_clock::time_point> deadline) {
  char buffer[65536];
  for (;;) {
    int timeout = -1;
    if (deadline) {
      const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
          *deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return;
      timeout = static_cast<int>((left.count() + 999) / 1000);
    }
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeout) == 0) continue;
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

int KillCount() {
  const char* text = std::getenv("SIGHTLINE_CRASH_KILLS");
  if (text == nullptr || *text == '\0') return 40;
  return std::max(1, std::atoi(text));
}

TEST(SaveCrashTest, AKilledSaveLeavesTheLastCompletedDocumentOrTheOneUnderWay) {
  save_test::TempFolder folder;
  std::random_device entropy;
  const std::uint32_t seed = entropy();
  std::mt19937 rng(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));

  const int kills = KillCount();
  std::string stored = engine::FileKeyValueStore::Serialize({});  // what a fresh folder holds
  int killsDuringASave = 0;
  int underWayKept = 0;
  int lastSavedKept = 0;
  int halfWrittenSlots = 0;
  int saves = 0;
  for (int kill = 0; kill < kills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill + 1));
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      PlayAndSave(folder.Path(), fds[1], rng(), kill % 2 == 1);
    }
    ::close(fds[1]);
    // Most kills land inside a save, as saves are most of what the child does; some land before
    // its first one.
    const auto delay = std::chrono::microseconds(rng() % 12000);
    std::string bytes;
    ReadReports(fds[0], bytes, std::chrono::steady_clock::now() + delay);
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ReadReports(fds[0], bytes, std::nullopt);
    ::close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended by itself with status " << status;

    const Reports reports = ParseReports(bytes);
    ASSERT_FALSE(reports.failed) << "a save failed";
    saves += reports.saves;
    const std::string lastSaved = reports.lastSaved.value_or(stored);

    engine::CapturingLogSink log;
    engine::FileKeyValueStore reopened(folder.Path());
    ASSERT_TRUE(log.Texts(engine::LogLevel::Error).empty())
        << log.Texts(engine::LogLevel::Error)[0];
    halfWrittenSlots += static_cast<int>(log.Texts(engine::LogLevel::Warning).size());
    const std::string found = engine::FileKeyValueStore::Serialize(reopened.Values());
    if (reports.underWay) {
      ++killsDuringASave;
      if (found != lastSaved) ++underWayKept;
      if (found != *reports.underWay) ++lastSavedKept;
      ASSERT_TRUE(found == lastSaved || found == *reports.underWay) << "found:\n"
                                                                    << found << "\nlast saved:\n"
                                                                    << lastSaved << "\nunder way:\n"
                                                                    << *reports.underWay;
    } else {
      ASSERT_EQ(found, lastSaved);
    }
    stored = found;

    // The document parses and the game's sections read all of it.
    if (reopened.HasKey("p")) {
      save_test::StoreScope scope(std::make_shared<engine::MemoryKeyValueStore>(reopened.Values()));
      save_test::Sections s = save_test::Compose();
      ASSERT_TRUE(log.Texts(engine::LogLevel::Error).empty())
          << log.Texts(engine::LogLevel::Error)[0];
      Velmora::Player::JsonToken document = Velmora::Player::JsonToken::object();
      for (const auto& holder : s.player->Holders()) holder->SerializeInto(document);
      ASSERT_EQ(document.dump(), reopened.GetString("p"));
      // Whole actions only: a win's coins come with its level, a price with its ability.
      const std::int32_t won = s.progress->CurrentGlobalLevelIndex() - 1;
      const auto bought = static_cast<std::int32_t>(s.abilities->OwnSkills().size()) - 1;
      ASSERT_EQ(s.wallet->Currency(), GameLoader::kWinPayment * won - kPrice * bought)
          << "a document with part of an action: " << reopened.GetString("p");
    }
  }
  std::cout << "[ crash test ] " << kills << " kills survived, " << killsDuringASave
            << " during a save (" << underWayKept << " kept the save under way, " << lastSavedKept
            << " the one before, " << halfWrittenSlots << " left a half-written slot); " << saves
            << " saves completed; final values:\n"
            << stored;
  EXPECT_GT(saves, 0);
}

}  // namespace
