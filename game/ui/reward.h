#pragma once
// Reward: a pair of coin amounts, the base reward and the one for watching an advertisement.
// Set once by its constructor; the game does not use it.

#include <cstdint>

namespace Framework::UI {

class Reward {
 public:
  Reward(std::int32_t base, std::int32_t ads) : base_(base), ads_(ads) {}

  std::int32_t Base() const { return base_; }
  std::int32_t Ads() const { return ads_; }

 private:
  std::int32_t base_;
  std::int32_t ads_;
};

}  // namespace Framework::UI
