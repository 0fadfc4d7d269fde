// The test programs' entry point. One program holds the tests of a whole layer (engine, game);
// `--sightline_area=<folder>` (for example game/scenario) runs only the tests defined in that
// folder of tests/, so that every area stays a CTest test of its own and a failure names it. A
// `--gtest_filter` given as well narrows the area's tests further.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

constexpr std::string_view kAreaFlag = "--sightline_area=";

// Glob match with GoogleTest's wildcards: `*` any run of characters, `?` one character.
bool GlobMatches(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return name.empty();
  if (pattern.front() == '*') {
    for (std::size_t skip = 0; skip <= name.size(); ++skip)
      if (GlobMatches(pattern.substr(1), name.substr(skip))) return true;
    return false;
  }
  if (name.empty() || (pattern.front() != '?' && pattern.front() != name.front())) return false;
  return GlobMatches(pattern.substr(1), name.substr(1));
}

bool MatchesAny(std::string_view patterns, std::string_view name) {
  while (true) {
    const std::size_t colon = patterns.find(':');
    if (GlobMatches(patterns.substr(0, colon), name)) return true;
    if (colon == std::string_view::npos) return false;
    patterns.remove_prefix(colon + 1);
  }
}

// GoogleTest's filter: positive patterns, then optionally `-` and negative patterns.
bool FilterSelects(std::string_view filter, std::string_view name) {
  const std::size_t dash = filter.find('-');
  std::string_view positive = filter.substr(0, dash);
  if (positive.empty()) positive = "*";
  if (!MatchesAny(positive, name)) return false;
  return dash == std::string_view::npos || !MatchesAny(filter.substr(dash + 1), name);
}

// True when `file` lies directly in tests/<area>/.
bool InArea(std::string_view file, const std::string& area) {
  const std::string marker = "/tests/" + area + "/";
  const std::size_t at = file.rfind(marker);
  return at != std::string_view::npos &&
         file.find('/', at + marker.size()) == std::string_view::npos;
}

// The filter that runs exactly the area's tests that `filter` selects.
std::string AreaFilter(const std::string& area, const std::string& filter) {
  std::string names;
  const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
  for (int s = 0; s < unit.total_test_suite_count(); ++s) {
    const testing::TestSuite& suite = *unit.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const testing::TestInfo& test = *suite.GetTestInfo(t);
      const std::string name = std::string(test.test_suite_name()) + "." + test.name();
      if (!InArea(test.file(), area) || !FilterSelects(filter, name)) continue;
      if (!names.empty()) names += ':';
      names += name;
    }
  }
  return names.empty() ? "-*" : names;  // an empty filter would select everything
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  std::string area;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.substr(0, kAreaFlag.size()) == kAreaFlag) area = arg.substr(kAreaFlag.size());
  }
  if (!area.empty()) GTEST_FLAG_SET(filter, AreaFilter(area, GTEST_FLAG_GET(filter)));
  return RUN_ALL_TESTS();
}
