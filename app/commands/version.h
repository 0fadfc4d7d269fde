#pragma once
// The version `sightline --version` prints.

namespace app {

inline constexpr const char* kVersion = "0.1.0";

}  // namespace app
