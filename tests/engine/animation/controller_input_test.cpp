// Controller files are outside input: whatever they hold, reading them ends in a content error
// with its place, never in a crash or a value the field cannot hold.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/animation/animation_controller_loader.h"
#include "tests/support/engine_test.h"

namespace animation_test {
namespace {

// Feeds malformed controller JSON and unreadable paths to the loader and checks the error that
// each must raise. The parameterised rows carry a text, the JSON path where the error must sit and
// a fragment of its message, and one test body parses them all under a made-up file name. A
// separate test builds a temporary folder with awkward file kinds and loads each by path. Both
// demand exactly one error, so a loader that adds follow-on errors fails too.
struct BadController {
  const char* name;
  std::string text;
  const char* path;
  const char* message;  // part of the error text
};

// Splices the text in as the sole element of "clips", after a valid layer, so a field error in it
// lands under /clips/0. Nothing is escaped or checked, which lets a row pass 5000 nested brackets.
std::string Clip(const std::string& inside) {
  return R"({"layers": [{"name": "Base", "states": [{"name": "A"}]}], "clips": [)" + inside + "]}";
}

class BadControllerTest : public testing_support::EngineTest,
                          public testing::WithParamInterface<BadController> {};

TEST_P(BadControllerTest, IsAContentErrorWithItsPlace) {
  const BadController& c = GetParam();
  try {
    engine::ParseAnimationController(c.text, "enemy.controller.json");
    FAIL() << "expected a ContentLoadError";
  } catch (const engine::ContentLoadError& e) {
    ASSERT_EQ(e.Errors().size(), 1u) << e.what();
    EXPECT_EQ(e.Errors()[0].file, "enemy.controller.json");
    EXPECT_EQ(e.Errors()[0].path, c.path);
    // A substring match lets a row give just the telling part of a long message.
    EXPECT_NE(e.Errors()[0].message.find(c.message), std::string::npos) << e.Errors()[0].message;
  }
}

// The first two rows expect an empty path, since their errors belong to no field. 1e39 fits a
// double but not a float, and 3000000000 exceeds the int limit of 2147483647. Row names become
// test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadControllerTest,
    testing::Values(
        BadController{"NumberBeyondADouble", Clip(R"({"name": "C", "length": 1e400})"), "",
                      "the number 1e400 is beyond the range of a double"},
        BadController{"NestedTooDeep",
                      Clip(R"({"name": "C", "curves": )" + std::string(5000, '[') +
                           std::string(5000, ']') + "}"),
                      "", "nested deeper than 256 levels"},
        BadController{"LengthBeyondAFloat", Clip(R"({"name": "C", "length": 1e39})"),
                      "/clips/0/length", "expected a number from -3.4e38 to 3.4e38"},
        BadController{
            "EventArgumentBeyondAnInt",
            Clip(
                R"({"name": "C", "length": 1, "events": [{"function": "Count", "arg": 3000000000}]})"),
            "/clips/0/events/0/arg", "expected an integer from -2147483648 to 2147483647"},
        BadController{
            "EventArgumentBeyondAFloat",
            Clip(
                R"({"name": "C", "length": 1, "events": [{"function": "Amount", "arg": -1.0e39}]})"),
            "/clips/0/events/0/arg", "expected a number from -3.4e38 to 3.4e38"},
        BadController{"IntegerParameterBeyondAnInt",
                      R"({"parameters": [{"name": "N", "type": "Int", "defaultInt": 1e10}]})",
                      "/parameters/0/defaultInt", "expected an integer from -2147483648"},
        BadController{"EnumerationNumberThatNamesNoValue",
                      R"({"parameters": [{"name": "N", "type": 99}]})", "/parameters/0/type",
                      "(or their numbers"}),
    [](const testing::TestParamInfo<BadController>& param) { return param.param.name; });

TEST(ControllerFileTest, APathThatIsNoRegularFileIsNamedAndNeverRead) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("sightline_controller_input_" + std::to_string(::getpid()));
  // Also creates the parent folder, which the FIFO and the link below need.
  std::filesystem::create_directories(dir / "folder.json");
  // Opening a FIFO for reading normally blocks until a writer comes, so a loader that opened it
  // unchecked would hang here.
  ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
  // The link names itself, so resolving it never ends and the system reports a loop.
  std::filesystem::create_symlink("loop.json", dir / "loop.json");
  const std::vector<std::pair<std::filesystem::path, std::string>> cases = {
      {dir / "folder.json", "the file is a directory, not a regular file"},
      {dir / "pipe.json", "the file is a named pipe (FIFO), not a regular file"},
      {"/dev/zero", "the file is a character device, not a regular file"},
      {dir / "loop.json", "the file cannot be opened: Too many levels of symbolic links"},
  };
  for (const auto& [path, message] : cases) {
    SCOPED_TRACE(path.string());
    try {
      engine::LoadAnimationController(path);
      // Unlike FAIL, this does not return, so the remaining cases and the cleanup still run.
      ADD_FAILURE() << "loaded";
    } catch (const engine::ContentLoadError& e) {
      ASSERT_EQ(e.Errors().size(), 1u) << e.what();
      EXPECT_EQ(e.Errors()[0].message, message);
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace animation_test
