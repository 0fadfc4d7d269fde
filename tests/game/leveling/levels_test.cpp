/*
 * Checks how a running level index is turned into a biome and a position inside it, and how the
 * biome after a given one is found. The Catalogue helper builds the objects in code and owns them,
 * while Levels and the biomes refer to them, so it has to outlive what a test takes from it.
 * Several tests edit the biome or level lists in place and then expect the answers to follow the
 * new contents.
 */
#include "game/level_flow/levels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "game/level_flow/biome.h"
#include "tests/game/leveling/test_level.h"

namespace {

using Velmora::Leveling::ALevel;
using Velmora::Leveling::Biome;
using Velmora::Leveling::Levels;
using Velmora::Leveling::LevelType;

// A catalogue built in code: detached objects stand for the authored data assets.
class Catalogue {
 public:
  /// One biome per entry, holding that many levels named "<biome>-<position>".
  explicit Catalogue(const std::vector<int>& counts) {
    root_ = engine::SceneObject::CreateDetached("Catalogue");
    levels_ = &root_->AddComponent<Levels>();
    for (size_t b = 0; b < counts.size(); ++b) levels_->biomes.push_back(AddBiome(counts[b]));
  }

  Levels& Get() { return *levels_; }
  engine::Ref<Biome> BiomeAt(size_t i) { return levels_->biomes[i]; }
  /// A biome that is not part of the catalogue.
  engine::Ref<Biome> Stray() { return AddBiome(1); }
  // Both indices must be in range and the biome entry must be set, as nothing is checked here.
  ALevel* Level(size_t biome, size_t position) {
    return levels_->biomes[biome]->levels[position].Get();
  }

 private:
  // The number in the name counts the objects made so far, levels included, so it is unique but is
  // not the biome's position: counts of 2 and 2 give "b0" with "b0-0" and "b0-1", then "b3".
  engine::Ref<Biome> AddBiome(int count) {
    const std::string name = "b" + std::to_string(objects_.size());
    auto biomeObject = engine::SceneObject::CreateDetached(name);
    Biome& biome = biomeObject->AddComponent<Biome>();
    for (int i = 0; i < count; ++i) {
      auto level = leveling_test::MakeLevelTemplate(name + "-" + std::to_string(i));
      // The reference is taken before ownership moves into the list. Moving the pointer leaves the
      // object where it is, so the reference stays good, as does the biome's address returned
      // below.
      biome.levels.emplace_back(level->GetComponent<ALevel>());
      objects_.push_back(std::move(level));
    }
    objects_.push_back(std::move(biomeObject));
    return &biome;
  }

  std::unique_ptr<engine::SceneObject> root_;
  Levels* levels_ = nullptr;
  // Owns the levels and biomes, including stray biomes that the catalogue does not list.
  std::vector<std::unique_ptr<engine::SceneObject>> objects_;
};

// The running index to look up, then the biome's place in the list and the level's position inside
// that biome; both are -1 when nothing is found.
struct LookupCase {
  int ind;
  int biome;  // -1: nothing
  int within;
};

class LevelsLookupTest : public ::testing::TestWithParam<LookupCase> {};

// Biomes of 3, 0 and 4 levels: the empty biome holds no index.
TEST_P(LevelsLookupTest, WalksTheBiomesInOrderSkippingEmptyOnes) {
  Catalogue catalogue({3, 0, 4});
  const LookupCase& c = GetParam();
  Levels& levels = catalogue.Get();

  EXPECT_EQ(levels.GetLevelIndWithinBiome(c.ind), c.within);
  if (c.biome < 0) {
    EXPECT_FALSE(levels.GetLevelByInd(c.ind));
    EXPECT_FALSE(levels.GetBiomeByLevelInd(c.ind));
  } else {
    const size_t b = static_cast<size_t>(c.biome);
    EXPECT_EQ(levels.GetBiomeByLevelInd(c.ind), catalogue.BiomeAt(b));
    EXPECT_EQ(levels.GetLevelByInd(c.ind).Get(), catalogue.Level(b, static_cast<size_t>(c.within)));
  }
}

// Index 2 is the last level of biome 0, and 3 is already the first of biome 2. Index 6 is the last
// one, at position 6 - 3 = 3. Index 7 equals the total and is the first past the end.
INSTANTIATE_TEST_SUITE_P(Cases, LevelsLookupTest,
                         ::testing::Values(LookupCase{0, 0, 0}, LookupCase{2, 0, 2},
                                           LookupCase{3, 2, 0}, LookupCase{6, 2, 3},
                                           LookupCase{7, -1, -1}, LookupCase{100, -1, -1},
                                           LookupCase{-1, -1, -1}));

TEST(LevelsTest, TotalCountIsTheSumOfTheBiomesAndFollowsChanges) {
  Catalogue catalogue({3, 0, 4});
  EXPECT_EQ(catalogue.Get().TotalCount(), 7);

  // The same level is now listed in two biomes and counts in both. The biome that was empty takes
  // index 3, which pushes the last biome's levels to 4 to 7.
  catalogue.BiomeAt(1)->levels.push_back(catalogue.BiomeAt(0)->levels[0]);
  EXPECT_EQ(catalogue.Get().TotalCount(), 8);
  EXPECT_EQ(catalogue.Get().GetBiomeByLevelInd(3), catalogue.BiomeAt(1));
}

TEST(LevelsTest, AnEmptyCatalogueFindsNothing) {
  Catalogue catalogue({});
  EXPECT_EQ(catalogue.Get().TotalCount(), 0);
  EXPECT_FALSE(catalogue.Get().GetLevelByInd(0));
  EXPECT_EQ(catalogue.Get().GetLevelIndWithinBiome(0), -1);
  EXPECT_FALSE(catalogue.Get().GetBiomeByLevelInd(0));
  // There is no first biome to fall back on, so the result is empty.
  EXPECT_FALSE(catalogue.Get().GetNextBiome(nullptr));
}

TEST(LevelsTest, AMissingBiomeEntryHoldsNoLevels) {
  Catalogue catalogue({2, 2});
  // The second biome moves to place 2 behind the unset entry. Its levels keep indices 2 and 3, so
  // index 3 is its position 1.
  catalogue.Get().biomes.insert(catalogue.Get().biomes.begin() + 1, engine::Ref<Biome>());

  EXPECT_EQ(catalogue.Get().TotalCount(), 4);
  EXPECT_EQ(catalogue.Get().GetBiomeByLevelInd(2), catalogue.BiomeAt(2));
  EXPECT_EQ(catalogue.Get().GetLevelIndWithinBiome(3), 1);
}

TEST(LevelsTest, GetNextBiomeWrapsToTheFirst) {
  Catalogue catalogue({1, 2, 3});
  Levels& levels = catalogue.Get();

  EXPECT_EQ(levels.GetNextBiome(catalogue.BiomeAt(0)), catalogue.BiomeAt(1));
  EXPECT_EQ(levels.GetNextBiome(catalogue.BiomeAt(1)), catalogue.BiomeAt(2));
  EXPECT_EQ(levels.GetNextBiome(catalogue.BiomeAt(2)), catalogue.BiomeAt(0));
  // A biome that is not in the list, or none at all, leads to the first biome, just as the last
  // one does.
  EXPECT_EQ(levels.GetNextBiome(catalogue.Stray()), catalogue.BiomeAt(0));
  EXPECT_EQ(levels.GetNextBiome(nullptr), catalogue.BiomeAt(0));
}

TEST(LevelsTest, GetNextBiomeOfASingleBiomeCatalogueIsThatBiome) {
  Catalogue catalogue({4});
  EXPECT_EQ(catalogue.Get().GetNextBiome(catalogue.BiomeAt(0)), catalogue.BiomeAt(0));
  EXPECT_EQ(catalogue.Get().GetNextBiome(catalogue.Stray()), catalogue.BiomeAt(0));
}

TEST(LevelsTest, ABiomeListedTwiceIsFoundAtItsFirstPlace) {
  Catalogue catalogue({1, 1, 1});
  Levels& levels = catalogue.Get();
  // The search stops at place 1, so the next biome is the one at place 2; from the repeat at place
  // 3 it would wrap to the first. Lookup by index still counts the repeat, whose single level has
  // index 3.
  levels.biomes.push_back(catalogue.BiomeAt(1));  // b0, b1, b2, b1

  EXPECT_EQ(levels.GetNextBiome(catalogue.BiomeAt(1)), catalogue.BiomeAt(2));
  EXPECT_EQ(levels.GetBiomeByLevelInd(3), catalogue.BiomeAt(1));
}

}  // namespace
