/*
 * Checks JsonExcerpt, which gives a JSON value as compact text within a byte limit and ends it
 * with three dots when it had to be cut.
 */
#include "engine/storage/json_excerpt.h"

#include <gtest/gtest.h>

#include "engine/storage/json_text.h"

namespace {

TEST(JsonExcerptTest, ShortValuesAreWholeAndLongOnesCutWithDots) {
  // The limit is 26 bytes, dots included: the quote, 22 letters and "..." make exactly 26. The
  // split literal in the last case keeps the 2 from being read as part of the hex escape.
  const std::vector<std::pair<nlohmann::json, std::string>> cases = {
      {nlohmann::json(5), "5"},
      {nlohmann::json::parse(R"({"a":[1,"x\n"],"b":null})"), R"({"a":[1,"x\n"],"b":null})"},
      {nlohmann::json::parse(R"([1234567890, 1234567890, 1234567890])"),
       "[1234567890,1234567890,..."},
      {nlohmann::json(std::string(100, 'y')), "\"" + std::string(22, 'y') + "..."},
      // DEL and C1 characters, which JSON text may hold raw, are escaped in keys and texts.
      {nlohmann::json::parse("{\"k\x7F\": \"\xC2\x9B"
                             "2J\"}"),
       R"({"k\u007f":"\u009b2J"})"},
  };
  for (const auto& [value, excerpt] : cases) EXPECT_EQ(engine::JsonExcerpt(value, 26), excerpt);
}

TEST(JsonExcerptTest, NeverCutsAUtf8SequenceAndWorksOnOrderedDocuments) {
  const nlohmann::ordered_json value = {{"z", std::string(20, 'e') + "\xc3\xa9\xc3\xa9\xc3\xa9"},
                                        {"a", 1}};
  const std::string whole = value.dump();  // keys in their order: "z" first
  // The two-byte letters start at byte 26. With a limit of 30, 27 bytes remain before the dots,
  // which would split the first letter, so the text must stop at 26.
  for (std::size_t limit = 3; limit < whole.size(); ++limit) {
    SCOPED_TRACE(limit);
    const std::string excerpt = engine::JsonExcerpt(value, limit);
    EXPECT_LE(excerpt.size(), limit);
    EXPECT_TRUE(engine::IsValidUtf8(excerpt)) << excerpt;
    ASSERT_TRUE(excerpt.ends_with("...")) << excerpt;
    EXPECT_TRUE(whole.starts_with(excerpt.substr(0, excerpt.size() - 3))) << excerpt;
  }
  EXPECT_EQ(engine::JsonExcerpt(value, whole.size()), whole);
}

}  // namespace
