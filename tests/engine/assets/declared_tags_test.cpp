// The table of declared tags: the project's own file, a folder without one, and settings files
// that are wrong, each reported at its JSON path with the table left as it was.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/declared_tags.h"
#include "engine/reflect/content_error.h"

namespace {

using engine::DeclaredTags;

class DeclaredTagsTest : public testing::Test {
 protected:
  // Every test leaves the project's own table in place.
  ~DeclaredTagsTest() override { DeclaredTags::Load(DeclaredTags::DefaultFile()); }
};

TEST_F(DeclaredTagsTest, AFileDeclaresItsTagsAfterTheEnginesOwn) {
  DeclaredTags::LoadJson(nlohmann::json{{"tags", {"Player", "Hazard"}}}, "tags.json");
  EXPECT_EQ(DeclaredTags::Get().Names(),
            (std::vector<std::string>{"Untagged", "MainCamera", "Player", "Hazard"}));
  EXPECT_TRUE(DeclaredTags::Get().IsDeclared("Hazard"));
  EXPECT_FALSE(DeclaredTags::Get().IsDeclared("hazard"));
  EXPECT_FALSE(DeclaredTags::Get().IsDeclared(""));
}

// A content folder from before tags were declared still loads the engine's own tags.
TEST_F(DeclaredTagsTest, AFolderWithoutTheFileDeclaresOnlyTheEnginesOwn) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sightline_no_tags_" + std::to_string(::getpid()));
  DeclaredTags::Load(DeclaredTags::SettingsFile(folder));
  EXPECT_EQ(DeclaredTags::Get().Names(), (std::vector<std::string>{"Untagged", "MainCamera"}));
}

TEST_F(DeclaredTagsTest, ABadFileIsReportedAtItsPathAndKeepsTheTableItReplaces) {
  struct Case {
    const char* settings;
    const char* path;
    const char* message;
  };
  const Case cases[] = {
      {R"(["MainCamera"])", "", "expected an object with the list of \"tags\""},
      {R"({"tag": ["Enemy"]})", "/tag",
       "unknown key 'tag' of the tag settings (did you mean 'tags'?)"},
      {R"({"tags": "Enemy"})", "/tags", "expected an array of tag names"},
      {R"({"tags": ["Enemy", 3]})", "/tags/1", "expected a tag name, got the number 3"},
      {R"({"tags": ["Enemy", ""]})", "/tags/1", "expected a tag name"},
      {R"({"tags": ["Enemy", "Enemy"]})", "/tags/1", "the tag \"Enemy\" is declared twice"},
      {R"({"tags": ["Untagged"]})", "/tags/0", "the tag \"Untagged\" is the engine's own"},
      {R"({"tags": ["Enemy", "MainCamera"]})", "/tags/1",
       "the tag \"MainCamera\" is the engine's own: it is always declared"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    DeclaredTags::LoadJson(nlohmann::json{{"tags", {"Kept"}}}, "kept.json");
    try {
      DeclaredTags::LoadJson(nlohmann::json::parse(c.settings), "tags.json");
      ADD_FAILURE() << "no error";
    } catch (const engine::ContentLoadError& e) {
      ASSERT_EQ(e.Errors().size(), 1u);
      EXPECT_EQ(e.Errors()[0].file, "tags.json");
      EXPECT_EQ(e.Errors()[0].path, c.path);
      EXPECT_NE(e.Errors()[0].message.find(c.message), std::string::npos) << e.Errors()[0].message;
    }
    EXPECT_TRUE(DeclaredTags::Get().IsDeclared("Kept"));
  }
}

}  // namespace
