#pragma once
// SaveRules: how the save document may move across one level (its lobby, its play and its end
// screen), as the game's rules allow it:
//   - a won level pays the win's coins and adds 1 to both level counters; a lost one neither;
//   - coins move otherwise only by the price of an ability bought in that level's lobby, each
//     bought at most once, from the shop's catalogue, never with coins the player did not have;
//   - owned abilities only grow, in order of purchase, without repeats; the equipped one is owned;
//   - nothing else changes ("gameCount", "subs"), and no other key appears.
// A document that is absent or has no value for a key reads as a fresh game does.

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace testing_support {

enum class LevelResult { Win, Loss, Either };

/// The catalogue of the shop (ability value to price) and the coins a win pays.
struct SaveRules {
  std::map<int, int> prices;
  int winPayment = 100;

  /// What broke the rules between `before` and `after`, one text per fault (empty when none).
  std::vector<std::string> Violations(const nlohmann::json& before, const nlohmann::json& after,
                                      LevelResult result) const;
  /// The abilities `after` owns that `before` did not, in order (for counting purchases).
  static std::vector<int> Bought(const nlohmann::json& before, const nlohmann::json& after);
};

}  // namespace testing_support
