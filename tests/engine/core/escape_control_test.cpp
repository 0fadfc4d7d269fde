#include "engine/core/escape_control.h"

#include <gtest/gtest.h>

namespace {

TEST(EscapeControlTest, WritesControlCharactersAsEscapesAndKeepsEverythingElse) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain: text / path", "plain: text / path"},
      {"line\nbreak", "line\\nbreak"},
      {"a\r\tb", "a\\r\\tb"},
      {std::string("nul\0", 4), "nul\\x00"},
      {"\x1b[2J", "\\x1B[2J"},
      {"del\x7f", "del\\x7F"},
      {"csi\xc2\x9b"
       "1m",
       "csi\\u009B1m"},                            // U+009B
      {"\xc2\xa0 \xc3\xa9", "\xc2\xa0 \xc3\xa9"},  // U+00A0 and U+00E9 are no controls
      {"cut \xc2", "cut \xc2"},                    // invalid UTF-8 is kept as it is
      {"\\n", "\\n"},                              // a backslash stays one
  };
  for (const auto& [text, escaped] : cases)
    EXPECT_EQ(engine::EscapeControlCharacters(text), escaped);
}

}  // namespace
