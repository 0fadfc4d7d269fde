#pragma once
// WrappingAdd: 32-bit addition that wraps around on overflow (two's complement) instead of
// being undefined. Saved counters have no bounds; a counter pushed past the largest value wraps
// as the stored integer does.

#include <cstdint>

namespace Velmora::Player {

inline std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace Velmora::Player
