/*
 * Checks how the ability section guards equipping, keeps its owned list free of duplicates, and
 * loads and writes its two keys. The cases built on composed sections share an in-memory store
 * with them, so a change made through a section runs the real save path and shows up as JSON under
 * "p" and in the save count. Earlier data must be put under "p" before composing, because
 * composition is what reads it. The last case drives a bare holder with no player, to see loading
 * and writing alone.
 */
#include "game/player_data/abilities_holder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/memory_key_value_store.h"
#include "tests/game/player_data/save_sections.h"

namespace {

using Velmora::Player::JsonToken;
using Weapon::Ammo::WeaponAbility;
using Skills = std::vector<WeaponAbility>;

class AbilitiesHolderTest : public ::testing::Test {
 protected:
  std::shared_ptr<engine::MemoryKeyValueStore> store_ =
      std::make_shared<engine::MemoryKeyValueStore>();
  // Members are built in declaration order, so `store_` has to stand above this one, which takes
  // it as its argument.
  save_test::StoreScope scope_{store_};
  engine::CapturingLogSink log_;
};

TEST_F(AbilitiesHolderTest, AnAbilityThatIsNotOwnedCannotBeEquipped) {
  save_test::Sections s = save_test::Compose();

  s.abilities->SetCurrentSkill(WeaponAbility::Stone);

  EXPECT_EQ(s.abilities->CurrentSkill(), WeaponAbility::Default);
  EXPECT_EQ(store_->SaveCount(), 0);
  EXPECT_FALSE(store_->HasKey("p"));
}

TEST_F(AbilitiesHolderTest, EquippingAnOwnedAbilitySaves) {
  save_test::Sections s = save_test::Compose();
  s.abilities->AddSkill(WeaponAbility::Freeze);

  s.abilities->SetCurrentSkill(WeaponAbility::Freeze);

  EXPECT_EQ(s.abilities->CurrentSkill(), WeaponAbility::Freeze);
  // One save comes from AddSkill and one from SetCurrentSkill.
  EXPECT_EQ(store_->SaveCount(), 2);
  EXPECT_EQ(JsonToken::parse(store_->GetString("p"))["currAbility"], 2);
}

TEST_F(AbilitiesHolderTest, AddingAnOwnedAbilityAgainChangesAndSavesNothing) {
  save_test::Sections s = save_test::Compose();

  s.abilities->AddSkill(WeaponAbility::Burn);
  s.abilities->AddSkill(WeaponAbility::Burn);

  EXPECT_EQ(s.abilities->OwnSkills(), (Skills{WeaponAbility::Default, WeaponAbility::Burn}));
  // The second add finds Burn already owned and raises no change, hence one save, not two.
  EXPECT_EQ(store_->SaveCount(), 1);
}

TEST_F(AbilitiesHolderTest, RepeatedSceneLoadsNeverGrowTheStoredList) {
  store_->SetString("p", R"({"ownAbilities":[0,2],"currAbility":0})");
  for (int scene = 0; scene < 4; ++scene) {
    save_test::Sections s = save_test::Compose();
    // Default is owned from composition and is also in the stored list. Loading has to merge the
    // two, or [0,2] would gain an entry with every scene.
    EXPECT_EQ(s.abilities->OwnSkills(), (Skills{WeaponAbility::Default, WeaponAbility::Freeze}));
    s.wallet->AddCurrency(1);  // every scene saves the document again
  }
  EXPECT_EQ(JsonToken::parse(store_->GetString("p"))["ownAbilities"].dump(), "[0,2]");
}

TEST_F(AbilitiesHolderTest, TheStoredEquippedAbilityIsTrustedEvenWhenNotOwned) {
  store_->SetString("p", R"({"ownAbilities":[0],"currAbility":3})");
  save_test::Sections s = save_test::Compose();

  // Loading skips the ownership check that SetCurrentSkill makes, so 3 equips Stone although the
  // owned list is just [0].
  EXPECT_EQ(s.abilities->CurrentSkill(), WeaponAbility::Stone);
  EXPECT_FALSE(s.abilities->HasSkill(WeaponAbility::Stone));
}

TEST_F(AbilitiesHolderTest, TheStoredEquippedAbilityOverridesTheDefaultSetAtComposition) {
  store_->SetString("p", R"({"ownAbilities":[0,1],"currAbility":1})");
  save_test::Sections s = save_test::Compose();

  EXPECT_EQ(s.abilities->OwnSkills(), (Skills{WeaponAbility::Default, WeaponAbility::Burn}));
  EXPECT_EQ(s.abilities->CurrentSkill(), WeaponAbility::Burn);
}

TEST_F(AbilitiesHolderTest, AbilitiesOwnedBeforeTheLoadStayInFrontAndNothingIsRaised) {
  AbilitiesHolder holder;
  holder.AddSkill(WeaponAbility::Stone);
  int changes = 0;
  holder.ValueChanged().Subscribe([&] { ++changes; });

  // The list starts as [3]. 2 is appended, 3 is skipped, 0 is appended and the second 2 is
  // skipped, giving [3,2,0].
  holder.ApplyData(JsonToken::parse(R"({"ownAbilities":[2,3,0,2]})"));

  EXPECT_EQ(holder.OwnSkills(),
            (Skills{WeaponAbility::Stone, WeaponAbility::Freeze, WeaponAbility::Default}));
  EXPECT_EQ(holder.CurrentSkill(), WeaponAbility::Default);
  EXPECT_EQ(changes, 0);
  JsonToken written = JsonToken::object();
  holder.SerializeInto(written);
  EXPECT_EQ(written.dump(), R"({"ownAbilities":[3,2,0],"currAbility":0})");
}

}  // namespace
