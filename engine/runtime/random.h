#pragma once
// Random: the engine's seeded generator (xoshiro256**, seeded through splitmix64). The same seed
// gives the same numbers on every machine and build, so a run that draws its randomness only
// from here is a pure function of its seed. Random::Shared() is the process's generator, which
// a run seeds once at its start; a user that wants a stream of its own (so that draws elsewhere
// do not shift its numbers) makes its own Random from a seed.
//
// Not thread-safe: main thread only, like the rest of the game.

#include <cstdint>

namespace engine {

class Random {
 public:
  /// A generator seeded with `seed`.
  explicit Random(std::uint64_t seed = 1);

  /// Starts the sequence of `seed` again.
  void Seed(std::uint64_t seed);
  /// 64 random bits.
  std::uint64_t Next();
  /// A number in [0, 1) with 53 random bits.
  double Value();
  /// A number in [min, max) (min when max <= min).
  double Range(double min, double max);
  /// An integer in [min, maxExclusive) (min when maxExclusive <= min), without modulo bias.
  int RangeInt(int min, int maxExclusive);
  /// True with probability `p` (never for p <= 0, always for p >= 1).
  bool Chance(double p);

  /// The process-wide generator: seed 1 until someone seeds it.
  static Random& Shared();

 private:
  std::uint64_t state_[4] = {};
};

}  // namespace engine
