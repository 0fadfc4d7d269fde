// The `sightline` command line: usage errors, help and version, options after the command, the
// content folder in use and its physics layer settings, folders and skipped files, warnings and
// the JSON report.

#include "app/commands/command_line.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/commands/version.h"
#include "engine/physics/physics_layers.h"

namespace {

// Drives the program's command line inside the test process and checks its exit status and both
// output streams. Tests that need content write small files into a private temporary folder, call
// Run with the arguments a user would type, and compare what the run left in out_ and err_. Three
// statuses are pinned: 0 for a clean run, 1 when validation finds an error or a warning, 2 when
// the command line itself cannot be used. Runs load the folder's physics layers into a table
// shared by the whole process, so the fixture loads the default table again at the end.
class CommandLineTest : public testing::Test {
 protected:
  CommandLineTest()
      : dir_(std::filesystem::temp_directory_path() /
             ("sightline_command_line_" + std::to_string(::getpid()))) {
    // Creates the parents dir_ and content as well. It has to come before Write, which creates
    // files but no folders.
    std::filesystem::create_directories(dir_ / "content" / "settings");
    Write("content/settings/physics_layers.json", R"({"layers": {"0": "Default"}})");
  }
  ~CommandLineTest() override {
    // Only one test makes the locked folder, so in the others the next call fails; taking an error
    // code keeps that failure from throwing out of the destructor.
    std::error_code ec;
    // Access is given back before the removal, because remove_all has to open a folder to empty
    // it.
    std::filesystem::permissions(dir_ / "locked", std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(dir_);
    // Without this, later tests in the same process would see the layer names of a folder that has
    // been deleted.
    engine::PhysicsLayers::Load(engine::PhysicsLayers::DefaultFile());
  }
  // Replaces a file that already exists, which tests use to swap the layer settings. The file is
  // closed on return, so the next Run reads the full text.
  void Write(const std::filesystem::path& name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
  }
  int Run(std::vector<std::string> args) {
    // The program name goes in before any pointer is taken: inserting moves the strings, which
    // would leave earlier c_str() pointers dangling.
    args.insert(args.begin(), "sightline");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    // out_ and err_ hold the output of the last run only, so a test has to check one run before it
    // starts the next.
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
  // Opening a pipe for reading waits for a writer, so a run that tried to read this one would hang
  // instead of failing.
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
    // The second form also names x.json, which does not exist, yet the same single message is
    // expected: the folder's problem is reported alone.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"--content", c.folder.string(), "validate"},
          std::vector<std::string>{"--content", c.folder.string(), "validate", "x.json"}}) {
      EXPECT_EQ(Run(command), 2);
      std::string shown = c.folder.string();
      // The line break in the folder's name is expected as a backslash and an n, which keeps the
      // message on one line. Replacing the first one is enough, as the case has just one.
      if (const auto at = shown.find('\n'); at != std::string::npos) shown.replace(at, 1, "\\n");
      EXPECT_EQ(err_.str(), "--content \"" + shown + "\": the content folder " + c.problem + "\n");
      EXPECT_EQ(out_.str(), "");
    }
  }
}

TEST_F(CommandLineTest, LayerNamesComeFromTheContentFolderInUse) {
  Write("content/settings/physics_layers.json", R"({"layers": {"0": "Default", "5": "Water"}})");
  Write("content/pond.json", R"({"objects": [{"name": "Pond", "layer": "Water"}]})");
  EXPECT_EQ(Run({"--content", Content(), "validate"}), 0) << err_.str();
  // The folder holds two JSON files, but the layer settings count neither as checked nor as
  // skipped.
  EXPECT_EQ(out_.str(), "1 file(s) checked, 0 skipped, 0 error(s), 0 warning(s)\n");
  EXPECT_EQ(err_.str(), "");
  // Named files are checked against the same folder's layers.
  EXPECT_EQ(Run({"--content", Content(), "validate", (dir_ / "content" / "pond.json").string()}), 0)
      << err_.str();
  // -1 is the answer for an undeclared name: this folder declares only Default and Water, so no
  // name from another table is left.
  EXPECT_EQ(engine::PhysicsLayers::Get().NameToLayer("EnemyMesh"), -1);
}

TEST_F(CommandLineTest, ErrorsOfTheLayerSettingsAreReportedAndNoOtherTableIsUsed) {
  const std::string settings = (dir_ / "content" / "settings" / "physics_layers.json").string();
  Write("content/settings/physics_layers.json", R"({"layers": {"x": "Water"}})");
  Write("content/pond.json", R"({"objects": [{"name": "Pond", "layer": "EnemyMesh"}]})");
  EXPECT_EQ(Run({"--content", Content(), "validate"}), 1);
  const std::string pond = (dir_ / "content" / "pond.json").string();
  // The settings error comes first and is included in the 2 errors, although the settings file is
  // not counted as checked. Default is still known while the badly keyed Water is not.
  EXPECT_EQ(err_.str(), settings + ": /layers/x: error: expected a layer number in 0..31\n" + pond +
                            ": /objects/0/layer: error: unknown layer 'EnemyMesh'; expected one "
                            "of Default (or a layer number 0..31)\n");
  EXPECT_EQ(out_.str(), "1 file(s) checked, 0 skipped, 2 error(s), 0 warning(s)\n");

  std::filesystem::remove(settings);
  EXPECT_EQ(Run({"--content", Content(), "validate"}), 1);
  // rfind with position 0 matches only at the start, so this pins the first line and leaves open
  // what follows it.
  EXPECT_EQ(err_.str().rfind(settings + ": error: the file does not exist\n", 0), 0u) << err_.str();
}

TEST_F(CommandLineTest, UsageErrorsExitWithStatus2AndSayWhyOnStandardError) {
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"play-everything"},
      {"validate", "--format", "xml"},
      {"validate", "--no-such-option"},
      {"types", "--markdown", "--schema"},
      {"types", "Weapon.GenricWeapon"},
      {"--content", (dir_ / "missing").string(), "validate"},
  };
  // The exact wording is left open here; what counts is the status, some text on standard error
  // and nothing on standard output.
  for (const auto& args : cases) {
    SCOPED_TRACE(args.back());
    EXPECT_EQ(Run(args), 2);
    EXPECT_EQ(out_.str(), "");
    EXPECT_NE(err_.str(), "");
  }
  // Run again because err_ holds the text of the loop's last case by now.
  Run({"types", "Weapon.GenricWeapon"});
  EXPECT_EQ(err_.str(),
            "unknown type 'Weapon.GenricWeapon' (did you mean 'Weapon.GenericWeapon'?); "
            "`sightline types` lists them\n");
}

TEST_F(CommandLineTest, HelpForEachCommandAndTheVersionGoToStandardOutput) {
  EXPECT_EQ(Run({"--version"}), 0);
  EXPECT_EQ(out_.str(), std::string("sightline ") + app::kVersion + "\n");
  for (const std::string command : {"validate", "types"}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(Run({command, "--help"}), 0);
    EXPECT_NE(out_.str().find("Usage: sightline " + command), std::string::npos) << out_.str();
    EXPECT_EQ(err_.str(), "");
  }
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_NE(out_.str().find("validate"), std::string::npos);
  EXPECT_NE(out_.str().find("--content"), std::string::npos);
}

TEST_F(CommandLineTest, OptionsOfTheProgramAreAcceptedAfterTheCommand) {
  // Layer Water makes the test meaningful: pond.json is clean only if the folder given after the
  // command is really the one in use.
  Write("content/settings/physics_layers.json", R"({"layers": {"0": "Default", "5": "Water"}})");
  Write("content/pond.json", R"({"objects": [{"name": "Pond", "layer": "Water"}]})");
  EXPECT_EQ(Run({"validate", "--content", Content()}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "1 file(s) checked, 0 skipped, 0 error(s), 0 warning(s)\n");
  EXPECT_EQ(Run({"validate", "--format", "json", "--content", Content()}), 0) << err_.str();
}

TEST_F(CommandLineTest, FoldersAreSearchedAndSkippedFilesNamed) {
  std::filesystem::create_directories(dir_ / "content" / "levels" / "parts");
  Write("content/levels/one.json", R"({"objects": [{"name": "One"}]})");
  Write("content/levels/parts/part.json", R"({"object": {"name": "Part"}})");
  Write("content/levels/notes.json", R"({"todo": ["more enemies"]})");
  Write("content/levels/readme.txt", "not json");
  const std::string levels = (dir_ / "content" / "levels").string();
  const std::string notes = (dir_ / "content" / "levels" / "notes.json").string();

  // Found in a folder, a file that is no scene or template is a note: content folders hold
  // settings and controller files too.
  EXPECT_EQ(Run({"--content", Content(), "validate", levels}), 0) << err_.str();
  EXPECT_EQ(err_.str(), notes +
                            ": note: skipped: not a scene or template file (no top-level "
                            "\"objects\" or \"object\")\n");
  EXPECT_EQ(out_.str(), "2 file(s) checked, 1 skipped, 0 error(s), 0 warning(s)\n");

  // Named on its own, it is a warning, and the run is not clean.
  EXPECT_EQ(Run({"--content", Content(), "validate", notes}), 1);
  EXPECT_EQ(err_.str(), notes +
                            ": warning: skipped: not a scene or template file (no top-level "
                            "\"objects\" or \"object\")\n");

  // The whole content folder: the layer settings are checked as settings, not skipped.
  EXPECT_EQ(Run({"--content", Content(), "validate"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "2 file(s) checked, 1 skipped, 0 error(s), 0 warning(s)\n");
}

TEST_F(CommandLineTest, WarningsAreReportedAfterErrorsAndEitherMakesTheRunUnclean) {
  const std::string scene = R"({"objects": [{"name": "Go", "components": [
      {"type": "Engine.UI.Button", "id": "b", "fields": {"onClick": [
        {"target": {"ref": "b"}, "method": "Press", "arg": 3}]}}]}]})";
  Write("content/a_warned.json", scene);
  EXPECT_EQ(Run({"--content", Content(), "validate"}), 1);
  const std::string warned = (dir_ / "content" / "a_warned.json").string();
  const std::string warning = warned +
                              ": /objects/0/components/0/fields/onClick/0/arg: warning: the method "
                              "'Press' of Engine.UI.Button takes no argument; the argument is "
                              "ignored\n";
  EXPECT_EQ(err_.str(), warning);
  EXPECT_EQ(out_.str(), "1 file(s) checked, 0 skipped, 0 error(s), 1 warning(s)\n");

  // The name sorts after a_warned.json, so the error's place at the start of the output shows that
  // errors go before warnings whatever the file order.
  Write("content/b_broken.json", R"({"objects": [{"colour": "red"}]})");
  EXPECT_EQ(Run({"--content", Content(), "validate"}), 1);
  const std::string broken = (dir_ / "content" / "b_broken.json").string();
  EXPECT_EQ(err_.str().rfind(broken + ": /objects/0/colour: error: unknown key 'colour'", 0), 0u)
      << err_.str();
  // The leading line break requires the warning to start a line of its own after the error.
  EXPECT_NE(err_.str().find("\n" + warning), std::string::npos) << err_.str();
}

TEST_F(CommandLineTest, TheJsonReportHoldsWhatTheLinesSay) {
  Write("content/scene.json", R"({"objects": [{"layer": "Watr"}]})");
  Write("content/notes.json", R"({"todo": []})");
  EXPECT_EQ(Run({"--content", Content(), "validate", "--format", "json"}), 1);
  // In JSON format the findings go to standard output even when the status is 1, so the output can
  // be parsed as a whole.
  EXPECT_EQ(err_.str(), "");
  const nlohmann::json report = nlohmann::json::parse(out_.str());
  const std::string scene = (dir_ / "content" / "scene.json").string();
  EXPECT_EQ(report["checked"], nlohmann::json::array({scene}));
  ASSERT_EQ(report["skipped"].size(), 1u);
  EXPECT_EQ(report["skipped"][0]["file"], (dir_ / "content" / "notes.json").string());
  ASSERT_EQ(report["errors"].size(), 1u);
  // Lines and columns count from 1, and the place is that of the key, not of its value: in
  // {"objects": [{"layer": the opening quote of "layer" is character 15.
  EXPECT_EQ(report["errors"][0],
            nlohmann::json({{"file", scene},
                            {"path", "/objects/0/layer"},
                            {"line", 1},
                            {"column", 15},
                            {"message",
                             "unknown layer 'Watr'; expected one of Default (or a layer number "
                             "0..31)"}}));
  EXPECT_EQ(report["warnings"], nlohmann::json::array());
  EXPECT_EQ(report["clean"], false);
}

// An editor marks a file that is no JSON at the place where reading stopped.
TEST_F(CommandLineTest, TheJsonReportPlacesASyntaxErrorAtItsLineAndColumn) {
  Write("content/scene.json", "{\"objects\": [\n  {\"name\": \"A\",}\n]}");
  EXPECT_EQ(Run({"--content", Content(), "validate", "--format", "json"}), 1);
  const nlohmann::json report = nlohmann::json::parse(out_.str());
  ASSERT_EQ(report["errors"].size(), 1u) << out_.str();
  // The path is empty because a text that does not parse has no JSON structure to point into; line
  // and column carry the place instead.
  EXPECT_EQ(report["errors"][0]["path"], "");
  EXPECT_EQ(report["errors"][0]["line"], 2);
  // The second line has two spaces, the brace at 3, "name" at 4 to 9, "A" at 12 to 14 and the
  // comma at 15; the closing brace at 16 stands where another key had to follow.
  EXPECT_EQ(report["errors"][0]["column"], 16);
}

}  // namespace
