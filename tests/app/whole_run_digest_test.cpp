// The whole demo game, all eight levels, played by the bot at full skill at two seeds: the JSON
// Lines transcript (every shot, hit, death, coin and level end with its game time to the
// millisecond) must stay the same byte for byte. Work on the engine's speed (cached poses,
// lookups by type, physics syncing only what moved) must not change what happens in a run; a
// change of the game's behaviour updates the digests below in a commit of its own, saying why.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/engine/storage/temp_folder.h"
#include "tests/support/child_process.h"
#include "tests/support/engine_test.h"

namespace {

using storage_test::TempFolder;
using testing_support::Outcome;
using testing_support::Start;

// FNV-1a, 64 bits: enough to tell two transcripts apart, and short to pin.
std::uint64_t Digest(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

TEST(WholeRunDigestTest, EightLevelsOfTheDemoGameGiveTheSameTranscriptAsBefore) {
  struct Case {
    std::string seed;
    std::size_t length;
    std::uint64_t digest;
  };
  const std::vector<Case> cases = {
      {"1", 47525, 0x045a1ad229dd371cull},
      {"7", 47398, 0xf0063a0114ab15ebull},
  };
  const std::string demo = testing_support::SourceDir() + "/content";
  for (const Case& c : cases) {
    TempFolder data;
    const Outcome run =
        Start(SIGHTLINE_PROGRAM, {"run", "--content", demo, "--data-dir", data.Path().string(),
                                  "--autoplay", "--skill", "1", "--consent", "yes", "--levels", "8",
                                  "--seed", c.seed, "--transcript-format", "json"});
    ASSERT_EQ(run.status, 0) << "seed " << c.seed << ": " << run.err;
    EXPECT_EQ(run.err, "") << "seed " << c.seed;
    EXPECT_EQ(run.out.size(), c.length) << "seed " << c.seed;
    EXPECT_EQ(Digest(run.out), c.digest)
        << "seed " << c.seed << ": 0x" << std::hex << Digest(run.out);
  }
}

}  // namespace
