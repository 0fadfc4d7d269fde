#pragma once
// Suggestions for names that are not known: the likely intended name of a misspelt type, field,
// key, enumeration value, layer, id, method or file, and the error text that offers it.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The candidate that `name` most likely misspells, or "" when none is close enough. Case is
/// ignored first (a name that differs only in case is always offered), then the distance is
/// counted in edits (insertions, deletions, substitutions, swaps of neighbours) and must stay
/// within about a third of the name's length. A dotted candidate also matches by its last part,
/// so "GenericEnemy" finds "Enemy.GenericEnemy". Ties go to the earlier candidate.
std::string ClosestName(std::string_view name, const std::vector<std::string>& candidates);

/// How an unknown name is reported: "unknown <kind> '<name>'", then " of <owner>" when given,
/// " (did you mean '<closest>'?)" when a candidate is close, and the valid names when there are
/// at most `kListedNames` of them ("; expected one of a, b, c"), otherwise `hint` when given
/// ("; `sightline types` lists them").
std::string UnknownNameText(std::string_view kind, std::string_view name,
                            const std::vector<std::string>& candidates, std::string_view owner = {},
                            std::string_view hint = {});

/// The most names an error text lists in full.
inline constexpr std::size_t kListedNames = 12;

}  // namespace engine
