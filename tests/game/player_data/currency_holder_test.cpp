/*
 * Checks the wallet section: which changes save, what listeners hear and in what order, and what
 * becomes of coins added without a save. A saving change writes the whole document to the store
 * and then notifies, while AddCurrencyNoSave changes memory and notifies but leaves the store
 * alone. Composing a second set of sections over the same store stands for a restart, since what
 * was not written is gone.
 */
#include "game/player_data/currency_holder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/memory_key_value_store.h"
#include "tests/game/player_data/save_sections.h"

namespace {

using Velmora::Player::JsonToken;

class CurrencyHolderTest : public ::testing::Test {
 protected:
  std::shared_ptr<engine::MemoryKeyValueStore> store_ =
      std::make_shared<engine::MemoryKeyValueStore>();
  save_test::StoreScope scope_{store_};
  engine::CapturingLogSink log_;

  // Parses the text afresh on each call, so a listener that calls it sees the store as it is at
  // that moment.
  JsonToken StoredDocument() const { return JsonToken::parse(store_->GetString("p")); }
};

TEST_F(CurrencyHolderTest, AddCurrencySavesBeforeTellingListenersAndDoesNotRefuseDebt) {
  store_->SetString("p", R"({"c":250})");
  save_test::Sections s = save_test::Compose();
  std::vector<std::string> journal;
  s.wallet->ValueChanged().Subscribe([&] { journal.push_back("changed"); });
  s.wallet->CurrencyChange.Subscribe([&](int coins) {
    // The document is already saved when listeners hear of the change.
    journal.push_back("coins " + std::to_string(coins) + " stored " + StoredDocument()["c"].dump());
  });

  // 250 - 300 gives -50, with no clamp at zero. The journal also fixes the order of the two
  // events: ValueChanged comes before CurrencyChange.
  s.wallet->AddCurrency(-300);

  EXPECT_EQ(s.wallet->Currency(), -50);
  EXPECT_EQ(journal, (std::vector<std::string>{"changed", "coins -50 stored -50"}));
  EXPECT_EQ(store_->SaveCount(), 1);
}

TEST_F(CurrencyHolderTest, AddSubsSavesAndReportsTheCoinCount) {
  store_->SetString("p", R"({"c":40,"subs":1})");
  save_test::Sections s = save_test::Compose();
  std::vector<int> heard;
  s.wallet->CurrencyChange.Subscribe([&](int coins) { heard.push_back(coins); });

  s.wallet->AddSubs(5);

  EXPECT_EQ(s.wallet->Subs(), 6);
  // Listeners get the 40 coins, not the new count of 6 subs, because CurrencyChange carries coins
  // whichever of the two changed.
  EXPECT_EQ(heard, std::vector<int>{40});
  EXPECT_EQ(StoredDocument()["subs"], 6);
  EXPECT_EQ(store_->SaveCount(), 1);
}

TEST_F(CurrencyHolderTest, CoinsAddedWithoutSavingAreLostByARestartWithoutAnotherChange) {
  store_->SetString("p", R"({"c":100})");
  {
    save_test::Sections s = save_test::Compose();
    std::vector<int> heard;
    s.wallet->CurrencyChange.Subscribe([&](int coins) { heard.push_back(coins); });
    s.wallet->AddCurrencyNoSave(50);
    EXPECT_EQ(s.wallet->Currency(), 150);
    EXPECT_EQ(s.wallet->UnsavedAmount(), 50);
    EXPECT_EQ(heard, std::vector<int>{150});
    EXPECT_EQ(store_->SaveCount(), 0);
  }
  // The store still holds 100, so the 50 coins vanish along with the first set of sections.
  save_test::Sections next = save_test::Compose();
  EXPECT_EQ(next.wallet->Currency(), 100);
  EXPECT_EQ(next.wallet->UnsavedAmount(), 0);
}

TEST_F(CurrencyHolderTest, CoinsAddedWithoutSavingTravelWithTheNextSavingChangeOfAnySection) {
  save_test::Sections s = save_test::Compose();
  s.wallet->AddCurrencyNoSave(50);
  s.wallet->AddCurrencyNoSave(20);
  EXPECT_EQ(s.wallet->UnsavedAmount(), 70);

  // Saving an ability serializes every section, so the wallet's 50 + 20 coins are written too.
  s.abilities->AddSkill(Weapon::Ammo::WeaponAbility::Burn);
  EXPECT_EQ(StoredDocument()["c"], 70);

  // A saving change of the wallet itself clears the unsaved amount.
  s.wallet->AddCurrency(1);
  EXPECT_EQ(s.wallet->UnsavedAmount(), 0);
  EXPECT_EQ(StoredDocument()["c"], 71);
}

TEST_F(CurrencyHolderTest, ApplyingTheDocumentRaisesNothing) {
  Velmora::CurrencyHolder::CurrencyHolder wallet;
  int events = 0;
  wallet.ValueChanged().Subscribe([&] { ++events; });
  wallet.CurrencyChange.Subscribe([&](int) { ++events; });

  wallet.ApplyData(JsonToken::parse(R"({"c":9,"subs":2})"));

  EXPECT_EQ(wallet.Currency(), 9);
  EXPECT_EQ(wallet.Subs(), 2);
  // A change event is what triggers a save, so a load that raised one would write back the
  // document it had just read.
  EXPECT_EQ(events, 0);
  JsonToken written = JsonToken::object();
  wallet.SerializeInto(written);
  EXPECT_EQ(written.dump(), R"({"c":9,"subs":2})");
}

}  // namespace
