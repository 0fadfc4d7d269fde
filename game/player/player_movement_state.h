#pragma once
// PlayerMovementState: the values of the player's integer animation parameter "Movement". The
// controllers see only the numbers: the jump step writes its own JumpVariant by value.

#include <cstdint>

/// The name of the player's integer animation parameter that these values go to.
inline constexpr const char* kMovementParameter = "Movement";

enum class PlayerMovementState : std::int32_t {
  Idle = 0,
  Walk = 1,
  SlowRun = 2,
  Sprint = 3,
  JumpLeft = 4,
  JumpForward = 5,
  JumpRight = 6,
  Disabled = -1,
};
