// The level catalogue as authored content: data assets in template files, level templates as
// the ALevel on a template's root.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/asset_library.h"
#include "engine/assets/instantiate.h"
#include "engine/reflect/content_error.h"
#include "game/level_flow/biome.h"
#include "game/level_flow/levels.h"
#include "tests/game/leveling/test_level.h"
#include "tests/game/player_data/save_sections.h"
#include "tests/support/engine_test.h"

namespace {

using Velmora::Leveling::ALevel;
using Velmora::Leveling::Biome;
using Velmora::Leveling::Levels;
using Velmora::Leveling::LevelType;

class CatalogueContentTest : public testing_support::EngineTest {
 protected:
  CatalogueContentTest() { leveling_test::RegisterTestLevel(); }

  // Creates the parent folders first, since opening an output stream does not. The stream is a
  // temporary that closes at the end of its statement, so the text is written out before a later
  // load reads it.
  void Write(const std::string& relative, const std::string& text) {
    const std::filesystem::path path = folder_.Path() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  // Loads the root file and returns the Levels component on its root. The files it refers to must
  // have been written by then. The check is an EXPECT because the ASSERT macros return without a
  // value and do not compile in a function that returns a reference.
  Levels& LoadCatalogue() {
    engine::SceneObject& root =
        engine::AssetLibrary::Current().LoadTemplate(folder_.Path() / "catalogue.json");
    Levels* levels = root.GetComponent<Levels>();
    EXPECT_NE(levels, nullptr);
    return *levels;
  }

  save_test::TempFolder folder_;
};

// The name is used twice, so that the object and the level are told apart: "Boss" gives an object
// called "Boss" holding a level named "Boss level".
constexpr const char* kLevel = R"({"object": {"name": "%NAME%", "components": [
    {"type": "Tests.Leveling.TestLevel", "fields": {"Name": "%NAME% level", "levelType": "%TYPE%"}}]}})";

std::string LevelFile(const std::string& name, const std::string& type) {
  std::string text = kLevel;
  // The first pair fixes the element type for the braced second one. Each search starts again from
  // the beginning of the text, so the loop ends only if the value does not contain its own key.
  for (const auto& [key, value] : {std::pair{std::string("%NAME%"), name}, {"%TYPE%", type}})
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key))
      text.replace(at, key.size(), value);
  return text;
}

TEST_F(CatalogueContentTest, BiomesAndLevelsLoadFromTemplateFilesAndFromTheSameFile) {
  Write("levels/forest_1.json", LevelFile("Forest 1", "Regular"));
  Write("levels/forest_boss.json", LevelFile("Forest boss", "Boss"));
  // Template paths are resolved from the folder of the file that holds them:
  // "../levels/forest_1.json" leads out of biomes/, while the catalogue writes
  // "biomes/forest.json".
  Write("biomes/forest.json", R"({"object": {"name": "Forest", "components": [
      {"type": "Velmora.Leveling.Biome", "fields": {"icon": "icons/forest.png",
        "levels": [{"template": "../levels/forest_1.json"}, {"template": "../levels/forest_boss.json"}]}}]}})");
  // Mixes both ways of naming an entry: the first biome is a file of its own, the second an id
  // defined further down in this same file. The level "Dunes" sits on an inactive object and gives
  // no level type, which is why Regular is expected for it below.
  Write("catalogue.json", R"({"object": {"name": "Catalogue",
      "components": [{"type": "Velmora.Leveling.Levels", "fields": {
        "biomes": [{"template": "biomes/forest.json"}, {"ref": "desert"}]}}],
      "children": [
        {"name": "Desert", "id": "desert", "components": [{"type": "Velmora.Leveling.Biome",
          "fields": {"icon": "icons/desert.png", "levels": [{"ref": "desert1"}]}}]},
        {"name": "Desert 1", "id": "desert1", "active": false, "components": [
          {"type": "Tests.Leveling.TestLevel", "fields": {"Name": "Dunes"}}]}]}})");

  Levels& levels = LoadCatalogue();

  ASSERT_EQ(levels.biomes.size(), 2u);
  // Two levels from the forest file and one from the desert, so the desert's level has running
  // index 2.
  EXPECT_EQ(levels.TotalCount(), 3);
  EXPECT_EQ(levels.biomes[0]->icon.path, "icons/forest.png");
  EXPECT_EQ(levels.GetBiomeByLevelInd(2)->icon.path, "icons/desert.png");
  // The desert is the last biome, so the one after it is the first again.
  EXPECT_EQ(levels.GetNextBiome(levels.biomes[1]), levels.biomes[0]);
  EXPECT_EQ(levels.GetLevelByInd(0)->Name(), "Forest 1 level");
  EXPECT_EQ(levels.GetLevelByInd(1)->LevelType(), LevelType::Boss);
  // GetName gives the name of the object, while Name gives the authored field.
  EXPECT_EQ(levels.GetLevelByInd(1)->GetName(), "Forest boss");
  EXPECT_EQ(levels.GetLevelByInd(2)->Name(), "Dunes");
  EXPECT_EQ(levels.GetLevelByInd(2)->LevelType(), LevelType::Regular);
}

TEST_F(CatalogueContentTest, ASpawnedCopyOfALevelTemplateKeepsItsAuthoredNameAndType) {
  Write("levels/boss.json", LevelFile("Boss", "Boss"));
  // Here the id belongs to a component, not to an object, and the catalogue refers to a biome that
  // sits beside it on the same root.
  Write("catalogue.json", R"({"object": {"components": [
      {"type": "Velmora.Leveling.Levels", "fields": {"biomes": [{"ref": "b"}]}},
      {"type": "Velmora.Leveling.Biome", "id": "b", "fields": {"levels": [{"template": "levels/boss.json"}]}}]}})");
  const ALevel& level = *LoadCatalogue().GetLevelByInd(0);

  ALevel& copy = engine::Instantiate(level);

  EXPECT_NE(&copy, &level);
  // The copy lives in the active scene, although it was made from a template.
  EXPECT_EQ(copy.GetSceneObject().GetScene(), &ActiveScene());
  EXPECT_EQ(copy.Name(), "Boss level");
  EXPECT_EQ(copy.LevelType(), LevelType::Boss);
}

TEST_F(CatalogueContentTest, ALevelEntryWithoutALevelComponentIsAContentError) {
  // Holds two separate mistakes, a level entry whose object has no level component and a number
  // where a file name belongs, to show that one load reports both.
  Write("catalogue.json", R"({"object": {"components": [
      {"type": "Velmora.Leveling.Biome", "fields": {"levels": [{"ref": "plain"}], "icon": 3}}],
      "children": [{"name": "Plain", "id": "plain"}]}})");

  try {
    LoadCatalogue();
    // Reached only if the load did not throw.
    FAIL() << "the catalogue loaded";
  } catch (const engine::ContentLoadError& e) {
    std::vector<std::string> errors;
    for (const engine::ContentError& error : e.Errors())
      errors.push_back(error.path + ": " + error.message);
    // The matcher demands exactly two errors but leaves their order open, and the substrings leave
    // out whatever comes before "/fields" in the path.
    EXPECT_THAT(errors, ::testing::UnorderedElementsAre(
                            ::testing::HasSubstr("/fields/levels/0: expected a reference to "
                                                 "Velmora.Leveling.ALevel"),
                            ::testing::HasSubstr("/fields/icon: expected a picture file name")));
  }
}

}  // namespace
