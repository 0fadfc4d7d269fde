#pragma once
// The run the app and window tests play: a content folder's main scene, the autoplay bot
// (seed 1, full skill unless changed) accepting the privacy policy, stopping after `levels`
// level ends.

#include <filesystem>

#include "app/session/main_scene.h"
#include "app/session/run_session.h"

namespace testing_support {

inline app::RunSession::Settings BotRunSettings(const std::filesystem::path& content, int levels) {
  app::RunSession::Settings settings;
  settings.mainScene = app::MainSceneFile(content);
  settings.levels = levels;
  settings.autoplay = true;
  settings.bot.consent = true;
  return settings;
}

}  // namespace testing_support
