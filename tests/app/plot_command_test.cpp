// `sightline plot` on the test content's first level (tests/app/content/run, "Yard 1": a
// straight run from z 1 to z 4, a crate at (1, 5), a squad of two at (-1.5, 14) and (1.5, 14)):
// every piece lands where the top-down projection puts it, a run's shots and hits land on their
// targets, and what a user can get wrong is a usage error.

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "tests/engine/storage/temp_folder.h"
#include "tests/support/engine_test.h"

namespace {

using storage_test::ReadText;
using storage_test::TempFolder;
using storage_test::WriteText;

// Runs the plot command in-process, reads the SVG it writes back as text and picks marker
// positions and path points out of it with regular expressions. The checks compare distances
// between pieces, multiplied by the scale the plot states, so they don't depend on where the
// drawing's origin lies. Further tests feed the command a recorded run, level numbers beyond the
// catalogue and faulty arguments, and look at counts, enemy names, exit status and error text.
struct Point {
  double x = 0;
  double y = 0;
};

// The groups of `svg` of class `kind`, by data-name, at their translate().
std::map<std::string, Point> Placed(const std::string& svg, const std::string& kind) {
  // `kind` has to be the whole class attribute, as the closing quote follows it in the pattern.
  // Groups that share a data-name end up as one entry, the last, so size() counts distinct names.
  std::map<std::string, Point> placed;
  const std::regex group("<g class=\"" + kind +
                         "\" data-name=\"([^\"]*)\"[^>]*transform=\"translate\\(([-0-9.]+) "
                         "([-0-9.]+)\\)\"");
  for (std::sregex_iterator it(svg.begin(), svg.end(), group), end; it != end; ++it)
    placed[(*it)[1]] = {std::stod((*it)[2]), std::stod((*it)[3])};
  return placed;
}

// Gives the points of the first polyline that matches, or an empty list when none does. `kind` and
// `name` go into the pattern as they are, so characters special to a regex would act as such.
std::vector<Point> Polyline(const std::string& svg, const std::string& kind,
                            const std::string& name) {
  const std::regex line("<polyline class=\"path " + kind + "\" data-name=\"" + name +
                        "\"[^>]* points=\"([^\"]*)\"");
  std::smatch match;
  std::vector<Point> points;
  if (!std::regex_search(svg, match, line)) return points;
  std::istringstream in(match[1].str());
  std::string pair;
  while (in >> pair) {
    const std::size_t comma = pair.find(',');
    points.push_back({std::stod(pair.substr(0, comma)), std::stod(pair.substr(comma + 1))});
  }
  return points;
}

class PlotCommandTest : public testing::Test {
 protected:
  int Plot(std::vector<std::string> args) {
    args.insert(args.begin(), {"sightline", "plot", "--content", Content()});
    std::vector<const char*> argv;
    // The pointers refer into the strings of `args`, so the insert above must come first: changing
    // the vector afterwards could move them.
    for (const std::string& a : args) argv.push_back(a.c_str());
    // Emptied on each call, so a message found in err_ comes from the latest run of the command.
    out_.str("");
    err_.str("");
    return app::RunCommandLine(static_cast<int>(argv.size()), argv.data(), out_, err_);
  }
  static std::string Content() { return testing_support::SourceDir() + "/tests/app/content/run"; }
  // Successive plots of a test write over this one file, so its text must be read before the next
  // call.
  std::string Out() const { return (folder_ / "plot.svg").string(); }

  TempFolder folder_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(PlotCommandTest, TheLevelsPathEnemiesAndPropsLandWhereTheProjectionPutsThem) {
  ASSERT_EQ(Plot({"--level", "1", "--out", Out()}), 0) << err_.str();
  const std::string svg = ReadText(Out());
  EXPECT_NE(svg.find(">Level 1: Yard</text>"), std::string::npos);
  std::smatch scaleMatch;
  ASSERT_TRUE(std::regex_search(svg, scaleMatch, std::regex("data-scale=\"([0-9.]+)\"")));
  // SVG units per world unit, taken from the plot itself, so the checks below hold whatever size
  // it picks.
  const double s = std::stod(scaleMatch[1]);
  ASSERT_GT(s, 1.0);

  const std::map<std::string, Point> enemies = Placed(svg, "marker enemy");
  ASSERT_EQ(enemies.size(), 2u) << svg;
  const Point left = enemies.at("Yard 1/Squad/Left");
  const Point right = enemies.at("Yard 1/Squad/Right");
  const std::map<std::string, Point> props = Placed(svg, "marker prop");
  ASSERT_EQ(props.size(), 1u);
  const Point crate = props.at("Yard 1/Crate");
  // +X to the right, +Z up, one scale for both.
  EXPECT_NEAR(right.x - left.x, 3 * s, 0.02);
  EXPECT_NEAR(right.y, left.y, 0.02);
  EXPECT_NEAR(crate.x - left.x, 2.5 * s, 0.02);
  // SVG's y grows downwards, so the crate at z 5 lies below the enemy at z 14: its y is larger by
  // 14 - 5 = 9 units, its x by 1 - (-1.5) = 2.5.
  EXPECT_NEAR(crate.y - left.y, 9 * s, 0.02);

  const std::vector<Point> path = Polyline(svg, "player", "Yard 1/RunPath");
  ASSERT_GE(path.size(), 3u) << svg;
  // The run starts at (0, 1): 1.5 to the right of Left and 14 - 1 = 13 below it. Its end at z 4 is
  // drawn 3 units higher.
  EXPECT_NEAR(path.front().x - left.x, 1.5 * s, 0.02);
  EXPECT_NEAR(path.front().y - left.y, 13 * s, 0.02);
  EXPECT_NEAR(path.back().x, path.front().x, 0.02);
  EXPECT_NEAR(path.front().y - path.back().y, 3 * s, 0.02);
  for (const Point& p : path) EXPECT_NEAR(p.x, path.front().x, 0.02);

  // The two grunts' sight cones; the player stands at the start.
  EXPECT_NE(svg.find("class=\"sight\" data-name=\"Yard 1/Squad/Left\""), std::string::npos);
  EXPECT_NE(svg.find("class=\"sight\" data-name=\"Yard 1/Squad/Right\""), std::string::npos);
  EXPECT_EQ(Placed(svg, "marker player").size(), 1u);
}

TEST_F(PlotCommandTest, ARunsShotsAndHitsOfThisLevelLandOnTheirTargets) {
  const std::string run = (folder_ / "run.jsonl").string();
  WriteText(run,
            "{\"at\":0,\"event\":\"run\",\"seed\":1}\n"
            "{\"at\":1,\"event\":\"level_start\",\"level_name\":\"Other\"}\n"
            "{\"at\":2,\"event\":\"shot\"}\n"
            "{\"at\":2,\"event\":\"shot\",\"target\":\"Other 1/Target\"}\n"
            "{\"at\":3,\"event\":\"level_start\",\"level_name\":\"Yard\"}\n"
            "{\"at\":4,\"event\":\"shot\",\"target\":\"Yard 1/Squad/Left\"}\n"
            "{\"at\":4,\"event\":\"hit\",\"target\":\"Yard 1/Squad/Left\"}\n"
            "{\"at\":5,\"event\":\"shot\",\"target\":\"Yard 1/Squad/Left\"}\n"
            "{\"at\":6,\"event\":\"shot\"}\n"
            "\n");
  ASSERT_EQ(Plot({"--level", "1", "--out", Out(), "--run", run}), 0) << err_.str();
  const std::string svg = ReadText(Out());
  const std::map<std::string, Point> marks = Placed(svg, "run");
  // Right was not shot at and gets no mark; the shot without a target gets none either.
  ASSERT_EQ(marks.size(), 1u) << svg;
  EXPECT_NEAR(marks.at("Yard 1/Squad/Left").x,
              Placed(svg, "marker enemy").at("Yard 1/Squad/Left").x, 0.02);
  EXPECT_NE(svg.find("data-name=\"Yard 1/Squad/Left\" data-shots=\"2\" data-hits=\"1\""),
            std::string::npos);
  // Only the stretch of the run that played this level counts.
  EXPECT_NE(svg.find("1 shots into nothing, 0 on targets not in this level"), std::string::npos);
}

// As `render --level` plays them: past the catalogue's three levels, the next loop's.
TEST_F(PlotCommandTest, ALevelNumberPastTheCatalogueIsTheNextLoopsLevel) {
  ASSERT_EQ(Plot({"--level", "1", "--out", Out()}), 0) << err_.str();
  const std::string first = ReadText(Out());
  ASSERT_EQ(Plot({"--level", "4", "--out", Out()}), 0) << err_.str();
  const std::string fourth = ReadText(Out());
  ASSERT_EQ(Plot({"--level", "6", "--out", Out()}), 0) << err_.str();
  const std::string sixth = ReadText(Out());
  ASSERT_EQ(Plot({"--level", "3", "--out", Out()}), 0) << err_.str();
  const std::string third = ReadText(Out());
  EXPECT_NE(fourth.find("Level 4: "), std::string::npos);
  const auto names = [](const std::string& svg) {
    std::vector<std::string> found;
    for (const auto& [name, at] : Placed(svg, "marker enemy")) found.push_back(name);
    return found;
  };
  ASSERT_FALSE(names(first).empty());
  // With three levels, number 4 gives (4 - 1) % 3 = 0, the first, and number 6 gives (6 - 1) % 3 =
  // 2, the third.
  EXPECT_EQ(names(fourth), names(first));
  EXPECT_EQ(names(sixth), names(third));
  // If the first and third levels had the same enemies, the two matches above could not tell which
  // level was plotted.
  EXPECT_NE(names(third), names(first));
}

TEST_F(PlotCommandTest, WhatAUserCanGetWrongIsAUsageErrorNamingIt) {
  WriteText(folder_ / "text.txt", "   12.35 s  run with seed 1\n");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--level", "0", "--out", Out()}, "--level"},
      {{"--level", "one", "--out", Out()}, "--level"},
      {{"--out", Out()}, "--level is required"},
      {{"--level", "1"}, "--out is required"},
      {{"--level", "1", "--out", (folder_ / "missing" / "p.svg").string()},
       "the file cannot be written"},
      {{"--level", "1", "--out", Out(), "--run", (folder_ / "none.jsonl").string()},
       "no such file"},
      {{"--level", "1", "--out", Out(), "--run", (folder_ / "text.txt").string()},
       "line 1: not a JSON line"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Plot(c.args), 2) << c.message;
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
  }
  // Several cases name a writable --out and fail on --level or --run, and these must leave no plot
  // behind. The folder is new for this test, so no other test's plot can be in it.
  EXPECT_FALSE(std::filesystem::exists(Out()));
}

}  // namespace
