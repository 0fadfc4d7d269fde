// Suggestions for unknown names: which misspellings find their name, which names are too far to
// offer, and how the error text lists the valid names.

#include "engine/core/closest_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ClosestNameTest, FindsTheNameAMisspellingMeant) {
  const std::vector<std::string> types = {"Enemy.GenericEnemy", "Enemy.GenericProp",
                                          "Weapon.GenericWeapon", "Engine.UI.Button"};
  struct Case {
    const char* written;
    const char* meant;  // "" when nothing is close enough
  };
  for (const Case& c : std::vector<Case>{
           {"Enemy.GenricEnemy", "Enemy.GenericEnemy"},    // a letter left out
           {"Enemy.GenericEnemyy", "Enemy.GenericEnemy"},  // one too many
           {"Enemy.GeneircEnemy", "Enemy.GenericEnemy"},   // two letters swapped
           {"enemy.genericenemy", "Enemy.GenericEnemy"},   // case only
           {"GenericWeapon", "Weapon.GenericWeapon"},      // the namespace left out
           {"Buton", "Engine.UI.Button"},
           {"Enemy.GenericPro", "Enemy.GenericProp"},  // the nearer of two candidates
           {"Weapon.Laser", ""},                       // nothing like it
           {"Xy", ""},                                 // too short to guess from
       }) {
    SCOPED_TRACE(c.written);
    EXPECT_EQ(engine::ClosestName(c.written, types), c.meant);
  }
  // Short names allow fewer edits: one for up to five letters.
  EXPECT_EQ(engine::ClosestName("nmae", {"name", "tag"}), "name");
  EXPECT_EQ(engine::ClosestName("tga", {"name", "tag"}), "tag");
  EXPECT_EQ(engine::ClosestName("xyz", {"name", "tag"}), "");
  // Ties go to the earlier candidate.
  EXPECT_EQ(engine::ClosestName("Hide", {"Hid1", "Hid2"}), "Hid1");
}

TEST(ClosestNameTest, TheErrorTextOffersTheNameAndListsFewValidOnes) {
  EXPECT_EQ(engine::UnknownNameText("value", "Brun", {"Default", "Burn", "Freeze", "Stone"},
                                    "Weapon.Ammo.WeaponAbility"),
            "unknown value 'Brun' of Weapon.Ammo.WeaponAbility (did you mean 'Burn'?); expected "
            "one of Default, Burn, Freeze, Stone");
  EXPECT_EQ(engine::UnknownNameText("key", "colour", {"name", "tag"}, "an object"),
            "unknown key 'colour' of an object; expected one of name, tag");
  EXPECT_EQ(engine::UnknownNameText("field", "speed", {}, "Tests.Empty"),
            "unknown field 'speed' of Tests.Empty");
  // A long list is not written out; the hint says where to find it.
  std::vector<std::string> many;
  for (int i = 0; i < static_cast<int>(engine::kListedNames) + 1; ++i)
    many.push_back("Type" + std::to_string(i));
  EXPECT_EQ(engine::UnknownNameText("type", "Type1x", many, {}, "`sightline types` lists them"),
            "unknown type 'Type1x' (did you mean 'Type1'?); `sightline types` lists them");
  EXPECT_EQ(engine::UnknownNameText("type", "Other", many), "unknown type 'Other'");
}

}  // namespace
