/*
 * Checks the JSON helpers the storage code builds on: parsing into the plain and the ordered
 * model, writing, escaping control characters and testing for valid UTF-8. Parse failures must
 * arrive as JsonParseError with a source name, line and column, whatever kind of error the library
 * raised. Limits on nesting and number range apply to both models, and TryParseJson gives the same
 * message without throwing.
 */
#include "engine/storage/json_text.h"

#include <gtest/gtest.h>

namespace {

// Lines and columns count from 1, and an unexpected end is placed just past the last character:
// "[1, 2" has 5, so the column is 6.
TEST(JsonTextTest, ParseErrorsNameTheSourceLineAndColumn) {
  struct Case {
    std::string text;
    int line;
    int column;
    const char* why;
  };
  const std::vector<Case> cases = {
      {"{x", 1, 2, "object key"},
      {"{\"a\": 1,\n  \"b\": }", 2, 8, "unexpected '}'"},
      {"", 1, 1, "unexpected end of input"},
      {"[1, 2", 1, 6, "expected ']'"},
      {"{}\n{}", 2, 1, "expected end of input"},
      // Beyond a double: the library raises another kind of error than for syntax.
      {"[1,\n 1e400]", 2, 2, "the number 1e400 is beyond the range of a double"},
      {"{\"a\": -1e400}", 1, 7, "the number -1e400 is beyond the range of a double"},
      // Nesting past the limit: refused at the bracket that opens level 257.
      {std::string(256, '[') + "\"[\", " + std::string(1, '{') + "}" + std::string(256, ']'), 1,
       262, "nested deeper than 256 levels"},
      {"{\"a\":\n" + std::string(300, '['), 2, 256, "nested deeper than 256 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      engine::ParseJson(c.text, "levels.json");
      ADD_FAILURE() << "parsed";
    } catch (const engine::JsonParseError& e) {
      EXPECT_EQ(e.Line(), c.line);
      EXPECT_EQ(e.Column(), c.column);
      std::string message = e.what();
      std::string where = "levels.json: invalid JSON at line " + std::to_string(c.line) +
                          ", column " + std::to_string(c.column) + ": ";
      // Searching backwards from position 0 can match only at the start, so this tests for a
      // prefix.
      EXPECT_EQ(message.rfind(where, 0), 0u) << message;
      EXPECT_NE(message.find(c.why), std::string::npos) << message;
      // The library's own exception tag must not show up in the message.
      EXPECT_EQ(message.find("json.exception"), std::string::npos) << message;
    }
  }
}

TEST(JsonTextTest, ParseErrorsEscapeTheControlCharactersTheyQuote) {
  // The library quotes the text it read last: DEL and C1 characters came through raw.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\x7F", "last read: '\\x7F'"},
      {"{\"a\": \"\xC2\x9B[2J", "\\u009B[2J"},
      {"[\"\x01\"]", "<U+0001>"},
  };
  for (const auto& [text, quoted] : cases) {
    SCOPED_TRACE(text);
    try {
      engine::ParseJson(text, "p");
      ADD_FAILURE() << "parsed";
    } catch (const engine::JsonParseError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(quoted), std::string::npos) << message;
      EXPECT_EQ(message.find('\x7F'), std::string::npos) << message;
      EXPECT_EQ(message.find("\xC2\x9B"), std::string::npos) << message;
    }
  }
}

TEST(JsonTextTest, ControlCharactersThatJsonKeepsRawAreEscapedToTheSameValue) {
  // C2 A0 is U+00A0, just past the control range that ends at U+009F, so it marks the upper edge
  // of what may be escaped.
  const nlohmann::json value = {{"del\x7F", "csi \xC2\x9B[2J, next line \xC2\x85, \xC2\xA0 é"},
                                {"plain", {1, "\n"}}};
  // The indented form contains real line breaks between its tokens. Those must stay as they are,
  // since an escape outside a string would no longer parse.
  const std::string escaped = engine::EscapeJsonControlCharacters(value.dump(2));
  EXPECT_EQ(escaped.find('\x7F'), std::string::npos) << escaped;
  EXPECT_EQ(escaped.find("\xC2\x9B"), std::string::npos) << escaped;
  EXPECT_EQ(escaped.find("\xC2\x85"), std::string::npos) << escaped;
  EXPECT_NE(escaped.find("\xC2\xA0 é"), std::string::npos) << escaped;  // not a control character
  EXPECT_EQ(engine::ParseJson(escaped, "x"), value);
  EXPECT_EQ(engine::EscapeJsonControlCharacters(R"({"a": [1, "b"]})"), R"({"a": [1, "b"]})");
}

TEST(JsonTextTest, NestingUpToTheLimitParsesInBothModels) {
  // The object is itself one level, so one bracket fewer than the limit brings the nesting to
  // exactly the limit.
  const std::string deepest = std::string(engine::kMaxJsonDepth - 1, '[') + "{\"k\": 1}" +
                              std::string(engine::kMaxJsonDepth - 1, ']');
  const nlohmann::json value = engine::ParseJson(deepest, "deep.json");
  const nlohmann::json* inner = &value;
  // Each step enters one array, and after kMaxJsonDepth - 1 of them the pointer is at the object.
  for (int i = 1; i < engine::kMaxJsonDepth; ++i) inner = &(*inner)[0];
  EXPECT_EQ((*inner)["k"], 1);
  EXPECT_TRUE(engine::ParseOrderedJson(deepest, "deep.json").is_array());

  // A hundred thousand levels: refused as fast as it is read, with no stack to spare.
  const std::string hostile = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_THROW(engine::ParseJson(hostile, "x"), engine::JsonParseError);
  EXPECT_THROW(engine::ParseOrderedJson(hostile, "x"), engine::JsonParseError);
  // The range check on numbers holds for the ordered model as well.
  EXPECT_THROW(engine::ParseOrderedJson("[1e999]", "x"), engine::JsonParseError);
}

TEST(JsonTextTest, TryParseGivesTheValueOrTheMessage) {
  std::string error;
  auto value = engine::TryParseJson(R"({"c": 250})", "p", &error);
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ((*value)["c"], 250);
  // A successful parse leaves the message empty.
  EXPECT_TRUE(error.empty());

  EXPECT_FALSE(engine::TryParseJson("{", "p", &error).has_value());
  EXPECT_EQ(error.rfind("p: invalid JSON at line 1, column 2", 0), 0u) << error;
  // The message argument may be left out when only success matters.
  EXPECT_FALSE(engine::TryParseJson("nope", "p").has_value());
}

TEST(JsonTextTest, WriteRoundTripsAndRejectsBrokenText) {
  nlohmann::json value = {{"name", "ünï \"q\"\n"}, {"n", 3}};
  EXPECT_EQ(engine::ParseJson(engine::WriteJson(value), "x"), value);
  EXPECT_EQ(engine::ParseJson(engine::WriteJson(value, 2), "x"), value);
  EXPECT_EQ(engine::WriteJson(nlohmann::json::object()), "{}");
  // The byte FF cannot occur in UTF-8. The failure has to surface as the engine's own
  // StorageError, not as the library's exception.
  EXPECT_THROW(engine::WriteJson(nlohmann::json("\xFF")), engine::StorageError);
}

TEST(JsonTextTest, Utf8Check) {
  EXPECT_TRUE(engine::IsValidUtf8(""));
  EXPECT_TRUE(engine::IsValidUtf8("plain"));
  EXPECT_TRUE(engine::IsValidUtf8("ü 🎯"));
  // The explicit length keeps the NUL and the letter after it in the string; a NUL is valid UTF-8.
  EXPECT_TRUE(engine::IsValidUtf8(std::string("a\0b", 3)));
  EXPECT_FALSE(engine::IsValidUtf8("\xC3"));          // cut off
  // These two bytes would spell "/" in a longer form than needed, which UTF-8 forbids.
  EXPECT_FALSE(engine::IsValidUtf8("\xC0\xAF"));      // overlong
  EXPECT_FALSE(engine::IsValidUtf8("\xED\xA0\x80"));  // a surrogate
  EXPECT_FALSE(engine::IsValidUtf8("\xFF"));
}

}  // namespace
