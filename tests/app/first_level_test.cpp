// The first-level guide's example (docs/examples/first-level): placed first in the harbour biome
// of a copy of the demo content, exactly as the guide says, it validates cleanly and the bot
// plays it from the lobby to a win.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/commands/command_line.h"

namespace {

namespace fs = std::filesystem;

// Plays the example level through the real command line, on a private copy of the demo content.
// The constructor copies the content, adds the level file and lists it in the harbour biome; Run
// then executes one command and keeps its output for the test to search. Copy and run data both
// lie under root_, which the destructor deletes, so the source tree stays untouched.
class FirstLevelTest : public testing::Test {
 protected:
  FirstLevelTest()
      : root_(fs::temp_directory_path() / ("sightline_first_level_" + std::to_string(::getpid()))) {
    // Clears what an earlier process with the same id may have left; copy_file would fail on an
    // existing target.
    fs::remove_all(root_);
    fs::create_directories(root_);
    fs::copy(fs::path(SIGHTLINE_SOURCE_DIR) / "content", Content(), fs::copy_options::recursive);
    fs::copy_file(
        fs::path(SIGHTLINE_SOURCE_DIR) / "docs" / "examples" / "first-level" / "0_first_pier.json",
        Content() / "levels" / "harbour" / "0_first_pier.json");
    const fs::path biome = Content() / "levels" / "harbour" / "biome.json";
    nlohmann::json doc = nlohmann::json::parse(std::ifstream(biome));
    auto& levels = doc["object"]["components"][0]["fields"]["levels"];
    // The nested braces make an object, {"template": "0_first_pier.json"}. At the front of the
    // list it becomes level 1, which the one-level run below relies on.
    levels.insert(levels.begin(), nlohmann::json{{"template", "0_first_pier.json"}});
    std::ofstream(biome, std::ios::trunc) << doc.dump(2);
  }
  ~FirstLevelTest() override { fs::remove_all(root_); }

  fs::path Content() const { return root_ / "content"; }

  // Runs one command in this process and returns its exit code; out_ and err_ hold the output of
  // the latest call only.
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), "sightline");
    std::vector<const char*> argv;
    // The pointers refer into the strings of `args`, so the program name has to be inserted before
    // this loop: a later insert could leave them dangling.
    for (const std::string& a : args) argv.push_back(a.c_str());
    out_.str("");
    err_.str("");
    return app::RunCommandLine(static_cast<int>(argv.size()), argv.data(), out_, err_);
  }

  fs::path root_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(FirstLevelTest, TheGuidesLevelValidatesAndTheBotWinsIt) {
  const std::string content = Content().string();
  const std::string level = (Content() / "levels" / "harbour" / "0_first_pier.json").string();
  EXPECT_EQ(Run({"validate", "--content", content, level}), 0) << err_.str();
  EXPECT_EQ(err_.str(), "");

  const std::string data = (root_ / "data").string();
  ASSERT_EQ(Run({"run", "--content", content, "--data-dir", data, "--autoplay", "--levels", "1",
                 "--consent", "yes"}),
            0)
      << out_.str() << err_.str();
  EXPECT_NE(out_.str().find("level 1 \"First pier\" starts"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("First pier/Squad/Guard 1 dies"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("First pier/Squad/Guard 2 dies"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("level 1 \"First pier\" won"), std::string::npos) << out_.str();
}

}  // namespace
