// Finding the place a JSON path names in a file's text, for editors to mark.

#include "app/validation/json_position.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(JsonPositionTest, FindsTheKeyOrElementThatAPathNames) {
  const std::string text =
      "{\"name\": \"L\\\"1 [x, {y}]\",\n"
      " \"objects\": [\n"
      "   {\"name\": \"é\", \"skip\": [[1, {\"a\": [2]}], \"]\"], \"components\": [\n"
      "     {\"type\": \"T\", \"fields\": {\"sp\\u0065ed\": 2, \"k\\\"ey\": true}}]},\n"
      "   {\"layer\": \"Watr\"}\n"
      " ]}\n";
  struct Case {
    const char* pointer;
    std::optional<std::pair<int, int>> at;  // line, column
  };
  const std::vector<Case> cases = {
      {"", std::pair{1, 1}},
      {"/name", std::pair{1, 2}},
      {"/objects", std::pair{2, 2}},
      {"/objects/0", std::pair{3, 4}},
      {"/objects/0/skip", std::pair{3, 18}},  // "é" is one column
      {"/objects/0/components/0/type", std::pair{4, 7}},
      // Escapes in keys are compared decoded.
      {"/objects/0/components/0/fields/speed", std::pair{4, 31}},
      {"/objects/0/components/0/fields/k\"ey", std::pair{4, 48}},
      {"/objects/1/layer", std::pair{5, 5}},
      {"/objects/2", std::nullopt},
      {"/objects/0/colour", std::nullopt},
      {"/objects/x", std::nullopt},
      {"/name/0", std::nullopt},
      {"objects", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    const auto found = app::FindJsonPosition(text, c.pointer);
    ASSERT_EQ(found.has_value(), c.at.has_value());
    if (!found) continue;
    EXPECT_EQ(found->line, c.at->first);
    EXPECT_EQ(found->column, c.at->second);
  }
  // Text cut short or broken gives nothing rather than a wrong place.
  EXPECT_FALSE(app::FindJsonPosition("{\"a\": [1, 2", "/a/5").has_value());
  EXPECT_FALSE(app::FindJsonPosition("{\"a\": \"\\u12", "/b").has_value());
  EXPECT_FALSE(app::FindJsonPosition("[1, 2]", "/99999999999999999999999").has_value());
}

}  // namespace
