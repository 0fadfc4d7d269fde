#pragma once
// What the run benchmarks play: the repository's demo content (the test game where there is
// none), with the autoplay bot at full skill accepting the privacy policy.

#include <filesystem>

#include "app/session/main_scene.h"
#include "app/session/run_session.h"

namespace bench_support {

inline std::filesystem::path ContentRoot() {
  const std::filesystem::path source = SIGHTLINE_SOURCE_DIR;
  if (std::filesystem::exists(app::MainSceneFile(source / "content"))) return source / "content";
  return source / "tests/app/content/run";
}

inline app::RunSession::Settings BotRunSettings() {
  app::RunSession::Settings settings;
  settings.mainScene = app::MainSceneFile(ContentRoot());
  settings.autoplay = true;
  settings.bot.skill = 1.0;
  settings.bot.consent = true;
  return settings;
}

}  // namespace bench_support
