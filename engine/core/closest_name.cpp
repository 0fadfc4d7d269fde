/*
 * Finds the nearest known name by edit distance and builds the error text around it. ClosestName
 * lowercases both sides, derives an edit limit from the length of the given name and passes
 * EditDistance the tighter of that limit and the best distance so far, so hopeless candidates are
 * abandoned early. UnknownNameText adds the suggestion, then the list of names or the hint.
 */
#include "engine/core/closest_name.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace engine {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Edits from a to b (optimal string alignment: insertions, deletions, substitutions and swaps of
// neighbours), or more than `limit` as soon as every path exceeds it.
std::size_t EditDistance(const std::string& a, const std::string& b, std::size_t limit) {
  const std::size_t n = a.size();
  const std::size_t m = b.size();
  // Each edit changes the length by at most one, so the length difference is a lower bound on the
  // distance.
  if ((n > m ? n - m : m - n) > limit) return limit + 1;
  // Three rows suffice: a swap of neighbours looks two rows back, the other edits one.
  std::vector<std::size_t> before(m + 1), previous(m + 1), current(m + 1);
  for (std::size_t j = 0; j <= m; ++j) previous[j] = j;
  for (std::size_t i = 1; i <= n; ++i) {
    current[0] = i;
    std::size_t rowBest = current[0];
    for (std::size_t j = 1; j <= m; ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      std::size_t d = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
      // Counts a swap as one edit: "palyer" against "player" gives 1, where substitutions alone
      // would give 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d = std::min(d, before[j - 2] + 1);
      current[j] = d;
      rowBest = std::min(rowBest, d);
    }
    if (rowBest > limit) return limit + 1;
    // Rotates the rows: `previous` becomes the row just filled, `before` the one above it, and
    // `current` the oldest, to be overwritten.
    std::swap(before, previous);
    std::swap(previous, current);
  }
  return previous[m];
}

// How many edits a name of this length may be away from what was meant.
std::size_t Allowed(std::size_t length) {
  // Names this short match only by case: "hp" can suggest "HP" but not "mp".
  if (length <= 2) return 0;
  if (length <= 5) return 1;
  if (length <= 9) return 2;
  return 3;
}

}  // namespace

std::string ClosestName(std::string_view name, const std::vector<std::string>& candidates) {
  if (name.empty()) return {};
  const std::string wanted = Lower(name);
  const std::size_t limit = Allowed(wanted.size());
  std::size_t best = std::numeric_limits<std::size_t>::max();
  const std::string* choice = nullptr;
  for (const std::string& candidate : candidates) {
    // An identical candidate is no correction; one that differs in case passes and scores 0.
    if (candidate == name) continue;
    const std::string lower = Lower(candidate);
    std::size_t d = EditDistance(wanted, lower, std::min(limit, best));
    // A dotted name is often written without its namespace.
    if (const auto dot = lower.rfind('.'); dot != std::string::npos && d != 0) {
      const std::string last = lower.substr(dot + 1);
      d = std::min(d, EditDistance(wanted, last, std::min(limit, best)));
    }
    if (d <= limit && d < best) {
      best = d;
      choice = &candidate;
      if (d == 0) break;
    }
  }
  return choice != nullptr ? *choice : std::string();
}

std::string UnknownNameText(std::string_view kind, std::string_view name,
                            const std::vector<std::string>& candidates, std::string_view owner,
                            std::string_view hint) {
  std::string text = "unknown " + std::string(kind) + " '" + std::string(name) + "'";
  if (!owner.empty()) text += " of " + std::string(owner);
  if (const std::string closest = ClosestName(name, candidates); !closest.empty())
    text += " (did you mean '" + closest + "'?)";
  // Without candidates the text ends here, and the hint is left out too.
  if (candidates.empty()) return text;
  if (candidates.size() <= kListedNames) {
    text += "; expected one of ";
    for (std::size_t i = 0; i < candidates.size(); ++i)
      text += (i == 0 ? "" : ", ") + candidates[i];
  } else if (!hint.empty()) {
    text += "; " + std::string(hint);
  }
  return text;
}

}  // namespace engine
