// The `sightline` command line on what it is pointed at: the content folder in use, its physics
// layer settings, and paths that are no content folder.

#include "app/command_line.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/physics/physics_layers.h"

namespace {

class CommandLineTest : public testing::Test {
 protected:
  CommandLineTest()
      : dir_(std::filesystem::temp_directory_path() /
             ("sightline_command_line_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir_ / "content" / "settings");
  }
  ~CommandLineTest() override {
    std::error_code ec;
    std::filesystem::permissions(dir_ / "locked", std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(dir_);
    engine::PhysicsLayers::Load(engine::PhysicsLayers::DefaultFile());
  }
  void Write(const std::filesystem::path& name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
  }
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), "sightline");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    out_.str("");
    err_.str("");
    return app::RunCommandLine(static_cast<int>(argv.size()), argv.data(), out_, err_);
  }
  std::string Content() const { return (dir_ / "content").string(); }

  std::filesystem::path dir_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(CommandLineTest, AContentFolderThatCannotBeUsedIsAnErrorNamingTheOptionAndPath) {
  Write("file.json", "{}");
  ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  std::filesystem::create_directories(dir_ / "locked");
  std::filesystem::permissions(dir_ / "locked", std::filesystem::perms::none);
  struct Case {
    std::filesystem::path folder;
    std::string problem;
  };
  std::vector<Case> cases = {
      {dir_ / "missing", "does not exist"},
      {dir_ / "file.json", "is a regular file, not a folder"},
      {dir_ / "pipe", "is a named pipe (FIFO), not a folder"},
      {dir_ / "line\nbreak", "does not exist"},
  };
  // The superuser reads any folder: the case shows only for other users.
  if (::access((dir_ / "locked").c_str(), R_OK) != 0)
    cases.push_back({dir_ / "locked", "cannot be read: Permission denied"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder.string());
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"--content", c.folder.string(), "validate"},
          std::vector<std::string>{"--content", c.folder.string(), "validate", "x.json"}}) {
      EXPECT_EQ(Run(command), 2);
      std::string shown = c.folder.string();
      if (const auto at = shown.find('\n'); at != std::string::npos) shown.replace(at, 1, "\\n");
      EXPECT_EQ(err_.str(), "--content \"" + shown + "\": the content folder " + c.problem + "\n");
      EXPECT_EQ(out_.str(), "");
    }
  }
}

TEST_F(CommandLineTest, LayerNamesComeFromTheContentFolderInUse) {
  Write("content/settings/physics_layers.json", R"({"layers": {"0": "Default", "5": "Water"}})");
  Write("content/pond.json", R"({"objects": [{"name": "Pond", "layer": "Water"}]})");
  EXPECT_EQ(Run({"--content", Content(), "validate"}), 0) << out_.str();
  EXPECT_EQ(out_.str(), "1 file(s) checked, 0 error(s)\n");
  // Named files are checked against the same folder's layers.
  EXPECT_EQ(Run({"--content", Content(), "validate", (dir_ / "content" / "pond.json").string()}), 0)
      << out_.str();
  EXPECT_EQ(engine::PhysicsLayers::Get().NameToLayer("EnemyMesh"), -1);
}

TEST_F(CommandLineTest, ErrorsOfTheLayerSettingsAreReportedAndNoOtherTableIsUsed) {
  const std::string settings = (dir_ / "content" / "settings" / "physics_layers.json").string();
  Write("content/settings/physics_layers.json", R"({"layers": {"x": "Water"}})");
  Write("content/pond.json", R"({"objects": [{"name": "Pond", "layer": "EnemyMesh"}]})");
  EXPECT_EQ(Run({"--content", Content(), "validate"}), 1);
  const std::string pond = (dir_ / "content" / "pond.json").string();
  EXPECT_EQ(out_.str(), settings + ": /layers/x: expected a layer number in 0..31\n" + pond +
                            ": /objects/0/layer: expected a layer number 0..31 or a layer name, "
                            "got the text \"EnemyMesh\"\n"
                            "1 file(s) checked, 2 error(s)\n");

  std::filesystem::remove(settings);
  EXPECT_EQ(Run({"--content", Content(), "validate"}), 1);
  EXPECT_EQ(out_.str().rfind(settings + ": : the file does not exist\n", 0), 0u) << out_.str();
}

}  // namespace
