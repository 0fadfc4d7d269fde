/*
 * Decides whether one save document may follow another across a level and gives a text for each
 * rule broken. Both documents are first read into a plain state, where a missing or null value
 * takes a new game's and a malformed one becomes a fault. The two states are then compared: level
 * counters, fixed fields, owned abilities, coins and the equipped ability. A fault does not stop
 * the later checks, so one bad save can yield several texts.
 */
#include "tests/app/save_rules.h"

#include <algorithm>
#include <set>

namespace testing_support {
namespace {

using Json = nlohmann::json;

// A key outside this set is a fault, so a field the game newly saves has to be added here first.
const std::set<std::string> kKeys = {"cl",   "gl",           "gameCount",  "c",
                                     "subs", "ownAbilities", "currAbility"};

// The document's values with a fresh game's for what it lacks.
struct State {
  long long cl = 0, gl = 1, gameCount = 0, c = 0, subs = 0, current = 0;
  std::vector<int> owned = {0};  // the composition root's Default comes first
};

// The state returned is usable even when faults were added: a value of the wrong type leaves the
// new game's value in place, so the comparison can go on.
State Read(const Json& document, std::vector<std::string>& faults, const char* which) {
  State state;
  if (!document.is_object()) {
    faults.push_back(std::string(which) + " document is not an object: " + document.dump());
    return state;
  }
  for (const auto& [key, value] : document.items())
    if (kKeys.count(key) == 0) faults.push_back(std::string(which) + " document has key " + key);
  auto integer = [&](const char* key, long long& into) {
    const auto it = document.find(key);
    if (it == document.end() || it->is_null()) return;
    if (!it->is_number_integer())
      faults.push_back(std::string(which) + " \"" + key + "\" is " + it->dump());
    else
      into = it->get<long long>();
  };
  integer("cl", state.cl);
  integer("gl", state.gl);
  integer("gameCount", state.gameCount);
  integer("c", state.c);
  integer("subs", state.subs);
  integer("currAbility", state.current);
  if (const auto it = document.find("ownAbilities"); it != document.end() && !it->is_null()) {
    if (!it->is_array()) {
      faults.push_back(std::string(which) + " \"ownAbilities\" is " + it->dump());
    } else {
      for (const Json& a : *it) {
        if (!a.is_number_integer()) {
          faults.push_back(std::string(which) + " \"ownAbilities\" holds " + a.dump());
          continue;
        }
        const int ability = a.get<int>();
        // The list starts with 0, so a saved 0 is always found here and is accepted only as the
        // first element. Saved [0, 3] reads as {0, 3} without a fault; [3, 0] also reads as {0, 3}
        // but reports the 0.
        if (std::find(state.owned.begin(), state.owned.end(), ability) != state.owned.end()) {
          if (ability != 0 || &a != &it->front())
            faults.push_back(std::string(which) + " \"ownAbilities\" holds " +
                             std::to_string(ability) + " twice");
          continue;
        }
        state.owned.push_back(ability);
      }
    }
  }
  return state;
}

}  // namespace

// Keeps the order of `after`. Faults found while reading are dropped, since Violations collects
// them from its own reading of the documents. Ability 0 is in both states and so never counts as
// bought.
std::vector<int> SaveRules::Bought(const Json& before, const Json& after) {
  std::vector<std::string> ignored;
  const State b = Read(before, ignored, "");
  const State a = Read(after, ignored, "");
  std::vector<int> bought;
  for (const int ability : a.owned)
    if (std::find(b.owned.begin(), b.owned.end(), ability) == b.owned.end())
      bought.push_back(ability);
  return bought;
}

std::vector<std::string> SaveRules::Violations(const Json& before, const Json& after,
                                               LevelResult result) const {
  std::vector<std::string> faults;
  const State b = Read(before, faults, "the earlier");
  const State a = Read(after, faults, "the later");

  const bool sameCounters = a.cl == b.cl && a.gl == b.gl;
  // Both counters must step together: from cl 3, gl 4 only cl 4, gl 5 is a win. Under Either, this
  // step decides whether the win's pay is expected.
  const bool advanced = a.cl == b.cl + 1 && a.gl == b.gl + 1;
  const bool won = result == LevelResult::Win || (result == LevelResult::Either && advanced);
  if (result == LevelResult::Win && !advanced)
    faults.push_back("a win moved the level counters from cl " + std::to_string(b.cl) + ", gl " +
                     std::to_string(b.gl) + " to cl " + std::to_string(a.cl) + ", gl " +
                     std::to_string(a.gl));
  if (result == LevelResult::Loss && !sameCounters)
    faults.push_back("a loss moved the level counters from cl " + std::to_string(b.cl) + ", gl " +
                     std::to_string(b.gl) + " to cl " + std::to_string(a.cl) + ", gl " +
                     std::to_string(a.gl));
  if (result == LevelResult::Either && !sameCounters && !advanced)
    faults.push_back("the level counters moved by neither a win nor a loss");
  if (a.gameCount != b.gameCount) faults.push_back("\"gameCount\" changed");
  if (a.subs != b.subs) faults.push_back("\"subs\" changed");

  // Owned abilities: the earlier ones first, in their order, then the ones bought.
  const bool kept = a.owned.size() >= b.owned.size() &&
                    std::equal(b.owned.begin(), b.owned.end(), a.owned.begin());
  // The sizes are compared before the elements because std::equal, given one iterator into the
  // later list, would read past the end of a shorter one.
  if (!kept) faults.push_back("owned abilities were lost or reordered");
  long long spent = 0;
  for (const int ability : Bought(before, after)) {
    const auto price = prices.find(ability);
    if (price == prices.end()) {
      faults.push_back("ability " + std::to_string(ability) + " is owned but not on offer");
      continue;
    }
    spent += price->second;
  }
  // With 50 coins, a purchase at 80 and a win paying 100, this gives 50 + 100 - 80 = 70. The
  // balance alone would accept that, so the wallet check below leaves the pay out: 50 - 80 is
  // negative.
  const long long expected = b.c + (won ? winPayment : 0) - spent;
  if (a.c != expected)
    faults.push_back("coins went from " + std::to_string(b.c) + " to " + std::to_string(a.c) +
                     ", where the level's " + (won ? "win" : "loss") + " and purchases (" +
                     std::to_string(spent) + ") give " + std::to_string(expected));
  // Purchases happen in the lobby, before any pay for the level.
  if (b.c - spent < 0)
    faults.push_back("purchases of " + std::to_string(spent) + " coins with " +
                     std::to_string(b.c) + " in the wallet");
  if (std::find(a.owned.begin(), a.owned.end(), a.current) == a.owned.end())
    faults.push_back("the equipped ability " + std::to_string(a.current) + " is not owned");
  return faults;
}

}  // namespace testing_support
