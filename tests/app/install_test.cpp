// The program finds its content without --content wherever it is started from: installed, the
// content installed beside it; in a build tree, the content of the source tree it was built from.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/engine/storage/temp_folder.h"
#include "tests/support/child_process.h"
#include "tests/support/engine_test.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildSetup;
using testing_support::Outcome;
using testing_support::Start;

class InstallTest : public testing::Test {
 protected:
  /// Starts `program` in a folder of its own, far from the source and build trees.
  Outcome StartElsewhere(const fs::path& program, const std::vector<std::string>& args) {
    ChildSetup setup;
    setup.workingFolder = elsewhere.Path().string();
    return Start(program.string(), args, setup);
  }
  storage_test::TempFolder elsewhere;
};

TEST_F(InstallTest, AnInstalledProgramPlaysAndChecksTheContentInstalledBesideIt) {
  storage_test::TempFolder prefix;
  const Outcome install =
      Start(SIGHTLINE_CMAKE, {"--install", SIGHTLINE_BUILD_DIR, "--prefix", prefix.Path().string()},
            ChildSetup{{}, {}, {}, false});
  ASSERT_EQ(install.status, 0) << install.out << install.err;
  const fs::path program = prefix / "bin" / "sightline";
  const fs::path content = prefix / "share" / "sightline" / "content";
  ASSERT_TRUE(fs::is_regular_file(program));
  ASSERT_TRUE(fs::is_regular_file(content / "scenes" / "main.json"));

  const Outcome clean = StartElsewhere(program, {"validate"});
  EXPECT_EQ(clean.status, 0) << clean.err;
  EXPECT_NE(clean.out.find("0 error(s), 0 warning(s)"), std::string::npos) << clean.out;

  // A file added to the installed content is checked: that is the content in use.
  std::ofstream(content / "levels" / "added.json") << "{\"name\": ";
  const Outcome added = StartElsewhere(program, {"validate"});
  EXPECT_EQ(added.status, 1);
  EXPECT_NE(added.err.find((content / "levels" / "added.json").string() + ": error:"),
            std::string::npos)
      << added.err;
  fs::remove(content / "levels" / "added.json");

  const fs::path data = elsewhere / "data";
  const Outcome run = StartElsewhere(program, {"run", "--autoplay", "--consent", "yes", "--levels",
                                               "1", "--data-dir", data.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("level 1 \"Quay\" starts"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("stopped: 1 level end(s)"), std::string::npos) << run.out;
}

TEST_F(InstallTest, AProgramInTheBuildTreeUsesTheSourceTreesContent) {
  // The files checked are the source tree's, named by their full paths.
  const fs::path levels = fs::path(SIGHTLINE_SOURCE_DIR) / "content" / "levels";
  const Outcome run = StartElsewhere(SIGHTLINE_PROGRAM, {"validate", "--format", "json"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("\"" + (levels / "catalogue.json").string() + "\""), std::string::npos)
      << run.out;
}

}  // namespace
