/*
 * Checks how UserDataFolder picks its folder from XDG_DATA_HOME and HOME. Each case sets both
 * variables through ScopedEnv, which puts the previous values back at the end of its scope, so the
 * cases do not affect each other or later tests.
 */
#include "engine/storage/user_data_folder.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/engine/storage/temp_folder.h"

namespace {

TEST(UserDataFolderTest, FollowsXdgDataHomeThenHome) {
  struct Case {
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::string expected;
  };
  // std::nullopt unsets a variable while "" sets it to an empty text. Both must lead to the HOME
  // path.
  const std::vector<Case> cases = {
      {"/data/xdg", "/home/u", "/data/xdg/sightline"},
      {std::nullopt, "/home/u", "/home/u/.local/share/sightline"},
      {"", "/home/u", "/home/u/.local/share/sightline"},
      // A relative XDG_DATA_HOME is invalid and ignored.
      {"relative/dir", "/home/u", "/home/u/.local/share/sightline"},
      {"/data/xdg", std::nullopt, "/data/xdg/sightline"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    storage_test::ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    storage_test::ScopedEnv home("HOME", c.home);
    EXPECT_EQ(engine::UserDataFolder(), std::filesystem::path(c.expected));
  }
}

TEST(UserDataFolderTest, WithoutHomeUsesTheUserDatabase) {
  storage_test::ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
  storage_test::ScopedEnv home("HOME", std::nullopt);
  std::filesystem::path folder = engine::UserDataFolder();
  // The home folder differs between machines, so only the fixed tail of the path is compared.
  EXPECT_TRUE(folder.is_absolute()) << folder;
  EXPECT_EQ(folder.filename(), "sightline");
  EXPECT_EQ(folder.parent_path().filename(), "share");
}

}  // namespace
