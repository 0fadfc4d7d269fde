/*
 * Turns a JSON pointer into a line and column by scanning the raw text. The pointer is split into
 * tokens, and a scanner descends one token per level, stepping over each value that is not on the
 * path. All reading moves one cursor forward, which keeps line and column in step with the byte
 * offset, so nothing is ever read twice. Failure at any stage, exceptions included, ends as an
 * empty result.
 */
#include "app/validation/json_position.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace app {
namespace {

// A small reader over JSON text that knows where it is; it only skips and compares, so text
// that the loader already parsed is read without building anything.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  std::optional<TextPosition> Find(const std::vector<std::string>& tokens) {
    SkipSpace();
    return FindIn(tokens, 0);
  }

 private:
  std::optional<TextPosition> FindIn(const std::vector<std::string>& tokens, size_t depth) {
    // With no tokens left the cursor stands on the wanted value; an empty pointer thus gives the
    // first value of the document.
    if (depth == tokens.size()) return Here();
    if (at_ >= text_.size()) return std::nullopt;
    // A path no deeper than the loader's own limit of nesting is all there is to follow.
    if (depth > 512) return std::nullopt;
    if (text_[at_] == '{') {
      Advance();
      while (true) {
        SkipSpace();
        if (at_ >= text_.size() || text_[at_] == '}') return std::nullopt;
        // Taken before the key is read, because reading moves the cursor past it.
        const TextPosition keyAt = Here();
        std::string key;
        if (!ReadString(&key)) return std::nullopt;
        SkipSpace();
        if (!Expect(':')) return std::nullopt;
        SkipSpace();
        // A member named by the last token is reported at its key, while a list entry is reported
        // at its value, since it has no key.
        if (key == tokens[depth])
          return depth + 1 == tokens.size() ? keyAt : FindIn(tokens, depth + 1);
        if (!SkipValue()) return std::nullopt;
        SkipSpace();
        if (!Expect(',')) return std::nullopt;
      }
    }
    if (text_[at_] == '[') {
      Advance();
      const std::string& wanted = tokens[depth];
      // Only plain digits can index a list, which also keeps signs and names away from the number
      // conversion below.
      if (wanted.empty() || wanted.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
      const size_t index = std::stoul(wanted);
      for (size_t i = 0;; ++i) {
        SkipSpace();
        // The end is tested before the index, so index 2 in a list of two gives no position.
        if (at_ >= text_.size() || text_[at_] == ']') return std::nullopt;
        if (i == index) return FindIn(tokens, depth + 1);
        if (!SkipValue()) return std::nullopt;
        SkipSpace();
        if (!Expect(',')) return std::nullopt;
      }
    }
    return std::nullopt;
  }

  TextPosition Here() const { return {line_, column_}; }

  // Continuation bytes of a UTF-8 sequence do not count as columns of their own.
  void Advance() {
    // Every move of the cursor goes through here; changing the offset directly would leave line
    // and column behind.
    const auto c = static_cast<unsigned char>(text_[at_++]);
    if (c == '\n') {
      ++line_;
      column_ = 1;
    } else if ((c & 0xC0) != 0x80) {
      // A two-byte character such as é adds one column: its first byte counts, its second does
      // not. A tab also counts as one.
      ++column_;
    }
  }
  void SkipSpace() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
      Advance();
  }

  bool Expect(char c) {
    if (at_ >= text_.size() || text_[at_] != c) return false;
    Advance();
    return true;
  }

  // Reads a string; decodes it into `out` when given (escapes as JSON writes them).
  bool ReadString(std::string* out) {
    // On success the cursor is just past the closing quote; text that ends before that quote gives
    // false.
    if (!Expect('"')) return false;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '"') {
        Advance();
        return true;
      }
      if (c != '\\') {
        if (out != nullptr) out->push_back(c);
        Advance();
        continue;
      }
      Advance();
      if (at_ >= text_.size()) return false;
      const char e = text_[at_];
      // The character after the backslash is consumed here, so an escaped quote cannot be taken
      // for the end of the string.
      Advance();
      if (out == nullptr) {
        if (e == 'u')
          for (int i = 0; i < 4 && at_ < text_.size(); ++i) Advance();
        continue;
      }
      switch (e) {
        case 'b':
          out->push_back('\b');
          break;
        case 'f':
          out->push_back('\f');
          break;
        case 'n':
          out->push_back('\n');
          break;
        case 'r':
          out->push_back('\r');
          break;
        case 't':
          out->push_back('\t');
          break;
        case 'u': {
          // Four digits must remain, or the substring would come out short.
          if (at_ + 4 > text_.size()) return false;
          unsigned code = std::stoul(std::string(text_.substr(at_, 4)), nullptr, 16);
          for (int i = 0; i < 4; ++i) Advance();
          // A surrogate pair is one character.
          if (code >= 0xD800 && code < 0xDC00 && at_ + 6 <= text_.size() && text_[at_] == '\\' &&
              text_[at_ + 1] == 'u') {
            const unsigned low = std::stoul(std::string(text_.substr(at_ + 2, 4)), nullptr, 16);
            for (int i = 0; i < 6; ++i) Advance();
            // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          }
          AppendUtf8(*out, code);
          break;
        }
        // Quote, backslash and slash stand for themselves after a backslash.
        default:
          out->push_back(e);
      }
    }
    return false;
  }

  // Picks one to four bytes by the size of the code, six bits in each continuation byte: 0xE9
  // becomes C3 A9.
  static void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (code >> 6)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (code >> 12)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (code >> 18)));
      out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }

  // Skips one value, nested ones included (as deep as the loader reads, and a little more).
  bool SkipValue(int depth = 0) {
    // Bounds the recursion, so deeply nested text ends the search instead of exhausting the stack.
    if (depth > 300) return false;
    SkipSpace();
    if (at_ >= text_.size()) return false;
    const char c = text_[at_];
    if (c == '"') return ReadString(nullptr);
    if (c == '{' || c == '[') {
      const char close = c == '{' ? '}' : ']';
      Advance();
      SkipSpace();
      // An empty object or list has to be caught here, as the loop expects at least one entry.
      if (Expect(close)) return true;
      while (true) {
        if (c == '{') {
          SkipSpace();
          if (!ReadString(nullptr)) return false;
          SkipSpace();
          if (!Expect(':')) return false;
        }
        if (!SkipValue(depth + 1)) return false;
        SkipSpace();
        // Without a comma the container must close here; anything else fails the skip.
        if (!Expect(',')) return Expect(close);
      }
    }
    // Numbers, true, false and null are not checked, only passed over up to the next delimiter. At
    // least one character must be consumed, so a missing value fails.
    const size_t begin = at_;
    while (at_ < text_.size() &&
           std::string_view(",:}] \t\r\n").find(text_[at_]) == std::string_view::npos)
      Advance();
    return at_ > begin;
  }

  // A view, not a copy: the text must stay alive while the scanner is in use.
  std::string_view text_;
  size_t at_ = 0;
  // Lines and columns count from 1, the byte offset from 0.
  int line_ = 1;
  int column_ = 1;
};

// Splits "/objects/0/name" into "objects", "0" and "name". A pointer that is not empty must begin
// with a slash, and "/" alone yields one empty token.
std::optional<TextPosition> FindPosition(std::string_view text, std::string_view pointer) {
  std::vector<std::string> tokens;
  if (!pointer.empty()) {
    if (pointer[0] != '/') return std::nullopt;
    size_t start = 1;
    while (true) {
      const size_t end = pointer.find('/', start);
      tokens.emplace_back(pointer.substr(start, end == std::string_view::npos ? end : end - start));
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
  }
  return Scanner(text).Find(tokens);
}

}  // namespace

std::optional<TextPosition> FindJsonPosition(std::string_view text, std::string_view pointer) {
  try {
    return FindPosition(text, pointer);
  } catch (const std::exception&) {
    return std::nullopt;  // an escape or index beyond what a number holds: no such place
  }
}

}  // namespace app
