// The save path through the real file store: what one run saves, a new store on the same folder
// (a restart of the game) reads back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/file_key_value_store.h"
#include "engine/storage/store_slot.h"
#include "tests/game/player_data/save_sections.h"

namespace {

using Velmora::Player::JsonToken;
using Weapon::Ammo::WeaponAbility;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

class FileStoreSaveTest : public ::testing::Test {
 protected:
  ~FileStoreSaveTest() override { engine::Services::SetStore(nullptr); }

  /// Starts the game again: a new file store on the same folder, then a new scene's sections.
  save_test::Sections Restart() {
    store_ = std::make_shared<engine::FileKeyValueStore>(folder_.Path());
    engine::Services::SetStore(store_);
    return save_test::Compose();
  }
  /// The single store file of earlier builds, read while no slot file holds a save.
  std::filesystem::path LegacyStoreFile() const {
    return folder_.Path() / engine::FileKeyValueStore::kLegacyFileName;
  }
  std::vector<std::string> Errors() const { return log_.Texts(engine::LogLevel::Error); }

  save_test::TempFolder folder_;
  std::shared_ptr<engine::FileKeyValueStore> store_;
  engine::CapturingLogSink log_;
};

TEST_F(FileStoreSaveTest, WhatOneRunSavesTheNextRunLoads) {
  {
    save_test::Sections s = Restart();
    s.wallet->AddCurrency(250);
    s.wallet->AddSubs(3);
    s.abilities->AddSkill(WeaponAbility::Burn);
    s.abilities->SetCurrentSkill(WeaponAbility::Burn);
    s.progress->IncrementLevelProgress();
    s.progress->IncrementLevelProgress();
  }
  // The newest slot holds the document as a text under "p".
  const JsonToken file =
      JsonToken::parse(engine::StoreSlot::Decode(ReadFile(store_->CurrentSlotPath()), "slot").body);
  EXPECT_EQ(
      file["p"],
      R"({"cl":2,"gl":3,"gameCount":0,"c":250,"subs":3,"ownAbilities":[0,1],"currAbility":1})");

  save_test::Sections s = Restart();
  EXPECT_EQ(s.progress->CurrentLevel(), 2);
  EXPECT_EQ(s.progress->CurrentGlobalLevelIndex(), 3);
  EXPECT_EQ(s.progress->GameGlobalIdx(), 0);
  EXPECT_EQ(s.wallet->Currency(), 250);
  EXPECT_EQ(s.wallet->Subs(), 3);
  EXPECT_EQ(s.abilities->OwnSkills(),
            (std::vector<WeaponAbility>{WeaponAbility::Default, WeaponAbility::Burn}));
  EXPECT_EQ(s.abilities->CurrentSkill(), WeaponAbility::Burn);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(FileStoreSaveTest, CoinsAddedWithoutSavingDoNotSurviveARestart) {
  {
    save_test::Sections s = Restart();
    s.wallet->AddCurrency(10);
    s.wallet->AddCurrencyNoSave(50);
  }
  EXPECT_EQ(Restart().wallet->Currency(), 10);
}

TEST_F(FileStoreSaveTest, ADamagedDocumentSurvivesTheNextSaveAndARestart) {
  WriteFile(LegacyStoreFile(), R"({"GdprConsent": 1, "p": "{\"c\": 250, \"gl\""})");
  {
    save_test::Sections s = Restart();
    EXPECT_EQ(s.wallet->Currency(), 0);
    ASSERT_EQ(Errors().size(), 1u);
    // Until something changes, the file is untouched.
    EXPECT_EQ(ReadFile(LegacyStoreFile()), R"({"GdprConsent": 1, "p": "{\"c\": 250, \"gl\""})");
    s.wallet->AddCurrency(100);
  }

  save_test::Sections s = Restart();
  EXPECT_EQ(s.wallet->Currency(), 100);
  EXPECT_EQ(store_->GetString("p.corrupt"), R"({"c": 250, "gl")");
  EXPECT_EQ(store_->GetInt("GdprConsent"), 1);
  EXPECT_EQ(Errors().size(), 1u);  // the new document reads cleanly
}

TEST_F(FileStoreSaveTest, AnUnreadableStoreFileIsSetAsideAndTheGameStartsFresh) {
  const std::string damaged = "{\"p\": \"{\\\"c\\\": 250}\", ";  // cut short
  WriteFile(LegacyStoreFile(), damaged);
  {
    save_test::Sections s = Restart();
    EXPECT_EQ(s.wallet->Currency(), 0);
    EXPECT_FALSE(Errors().empty());
    s.wallet->AddCurrency(5);
  }

  std::vector<std::filesystem::path> setAside;
  for (const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
    if (entry.path().filename().string().starts_with("store.json.corrupt-"))
      setAside.push_back(entry.path());
  ASSERT_EQ(setAside.size(), 1u);
  EXPECT_EQ(ReadFile(setAside[0]), damaged);
  EXPECT_EQ(Restart().wallet->Currency(), 5);
}

}  // namespace
