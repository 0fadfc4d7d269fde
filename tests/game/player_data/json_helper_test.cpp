/*
 * Checks the helpers that read typed values out of a JSON tree and fall back to a default when a
 * value is missing or unusable. A missing or null value falls back silently, while one that cannot
 * be converted in full is also reported. The report goes to the innermost open FailureScope, or to
 * the error log when none is open, so the tests open a scope or capture the log depending on which
 * route they check.
 */
#include "game/player_data/json_helper.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/log.h"

namespace {

using Velmora::Player::JsonHelper;
using Velmora::Player::JsonToken;

struct ReadCase {
  const char* name;
  std::optional<const char*> root;  // JSON text of the root; nothing for an absent root
  int expected;                     // TryParse<int>(root, "c", -7)
  // True means that the key is present, not that its value was usable: the Null and Text rows
  // expect true together with the fallback -7.
  bool found;                       // what the four-argument form returns
  bool failure;                     // whether a conversion failure is reported
};

class JsonHelperReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(JsonHelperReadTest, ReadsTheChildOrFallsBack) {
  const ReadCase& c = GetParam();
  std::optional<JsonToken> root;
  if (c.root) root = JsonToken::parse(*c.root);
  // A null pointer stands for the absent root. Otherwise it points into the local `root`, which
  // has to live until the reads are done.
  const JsonToken* token = root ? &*root : nullptr;

  JsonHelper::FailureScope scope;
  EXPECT_EQ(JsonHelper::TryParse<int>(token, "c", -7), c.expected);
  // No row expects 123, so the check below proves that the result is written even when the call
  // returns false.
  int result = 123;
  EXPECT_EQ(JsonHelper::TryParse<int>(token, "c", -7, result), c.found);
  EXPECT_EQ(result, c.expected);
  // Both reads report the same failure.
  EXPECT_EQ(scope.Failures().size(), c.failure ? 2u : 0u);
}

// The number rows pin the edges. 2147483647 fits an int, but one more falls back to -7 instead of
// wrapping, and -2.7 is cut toward zero to -2, not rounded to -3. Digits inside a text, as in
// "250", are not parsed. The row names become test names, so they must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonHelperReadTest,
    ::testing::Values(ReadCase{"AbsentRoot", std::nullopt, -7, false, false},
                      ReadCase{"EmptyObject", "{}", -7, false, false},
                      ReadCase{"OtherKeysOnly", R"({"d": 1})", -7, false, false},
                      ReadCase{"ArrayRoot", "[1, 2]", -7, false, false},
                      ReadCase{"NumberRoot", "5", -7, false, false},
                      ReadCase{"Integer", R"({"c": 250})", 250, true, false},
                      ReadCase{"Negative", R"({"c": -50})", -50, true, false},
                      ReadCase{"Null", R"({"c": null})", -7, true, false},
                      ReadCase{"WholeFloat", R"({"c": 12.0})", 12, true, false},
                      // Read as the integer part, and reported: a save would lose the fraction.
                      ReadCase{"FractionTruncates", R"({"c": -2.7})", -2, true, true},
                      ReadCase{"FlagReadsAsOne", R"({"c": true})", 1, true, false},
                      ReadCase{"LargestInteger", R"({"c": 2147483647})", 2147483647, true, false},
                      ReadCase{"PastLargestInteger", R"({"c": 2147483648})", -7, true, true},
                      ReadCase{"HugeFloat", R"({"c": 1e300})", -7, true, true},
                      ReadCase{"Text", R"({"c": "250"})", -7, true, true},
                      ReadCase{"Array", R"({"c": [250]})", -7, true, true}),
    [](const ::testing::TestParamInfo<ReadCase>& param) { return std::string(param.param.name); });

TEST(JsonHelperTest, TheSingleTokenFormConvertsPresentValuesOnly) {
  const JsonToken number = 3.5;
  // A token built without a value is JSON null, and it takes the fallback 9 just as a null pointer
  // does.
  const JsonToken null;
  EXPECT_FLOAT_EQ(JsonHelper::TryParse<float>(&number, 1.0f), 3.5f);
  EXPECT_EQ(JsonHelper::TryParse<int>(&null, 9), 9);
  EXPECT_EQ(JsonHelper::TryParse<int>(nullptr, 9), 9);
  const JsonToken text = "hello";
  EXPECT_EQ(JsonHelper::TryParse<std::string>(&text, "x"), "hello");
}

TEST(JsonHelperTest, TryGetChildNeedsAnObjectWithChildValues) {
  const JsonToken object = JsonToken::parse(R"({"a": {"b": 1}, "n": null})");
  // ASSERT ends the test here on a null result, which the next line would otherwise dereference.
  ASSERT_NE(JsonHelper::TryGetChild(&object, "a"), nullptr);
  EXPECT_EQ(*JsonHelper::TryGetChild(&object, "a"), JsonToken::parse(R"({"b": 1})"));
  // A null child is present: it is there to be read as absent by TryParse.
  EXPECT_NE(JsonHelper::TryGetChild(&object, "n"), nullptr);
  EXPECT_EQ(JsonHelper::TryGetChild(&object, "z"), nullptr);
  const JsonToken empty = JsonToken::object();
  const JsonToken array = JsonToken::parse("[1]");
  EXPECT_EQ(JsonHelper::TryGetChild(&empty, "a"), nullptr);
  EXPECT_EQ(JsonHelper::TryGetChild(&array, "a"), nullptr);
  EXPECT_EQ(JsonHelper::TryGetChild(nullptr, "a"), nullptr);
}

TEST(JsonHelperTest, OutsideAScopeAFailureIsLoggedAsAnError) {
  engine::CapturingLogSink log;
  const JsonToken root = JsonToken::parse(R"({"c": "lots"})");
  // No FailureScope is open, so the report goes to the log, and the caller still gets the default.
  EXPECT_EQ(JsonHelper::TryParse<int>(&root, "c", 0), 0);
  EXPECT_EQ(
      log.Texts(engine::LogLevel::Error),
      std::vector<std::string>{
          R"(Player data: "c" holds "lots", which is not an integer; the default value is used)"});
}

TEST(JsonHelperTest, ScopesNestAndOnlyTheInnermostCollects) {
  engine::CapturingLogSink log;
  const JsonToken bad = "x";
  JsonHelper::FailureScope outer;
  {
    JsonHelper::FailureScope inner;
    (void)JsonHelper::TryParse<int>(&bad, 0);
    // A token passed without a key has no name to quote, so the report says "the value" instead.
    EXPECT_EQ(inner.Failures(), std::vector<std::string>{R"(the value "x" is not an integer)"});
  }
  // A closing inner scope does not hand its failures outward. The outer one starts collecting
  // again once the block has ended, so it ends up with the second failure alone.
  EXPECT_TRUE(outer.Failures().empty());
  (void)JsonHelper::TryParse<int>(&bad, 0);
  EXPECT_EQ(outer.Failures().size(), 1u);
  EXPECT_TRUE(log.Entries().empty());
}

TEST(JsonHelperTest, LongValuesAreCutInTheReport) {
  JsonToken root = JsonToken::object();
  root["c"] = std::string(200, 'a');
  JsonHelper::FailureScope scope;
  (void)JsonHelper::TryParse<int>(&root, "c", 0);
  ASSERT_EQ(scope.Failures().size(), 1u);
  // The value alone has 200 characters, so a report under 120 proves the cut, and the dots show
  // the reader that text is missing.
  EXPECT_LT(scope.Failures()[0].size(), 120u);
  EXPECT_NE(scope.Failures()[0].find("..."), std::string::npos);
}

}  // namespace
