// A replay of a window's recording shows the game on the screen the window had: the recorded
// drawable size, through the scene's canvas scaler, sets the canvas and the cameras from the
// frame that first had it; a recording without one keeps the screen of a headless run.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/content_validation.h"
#include "app/main_scene.h"
#include "app/register_all_types.h"
#include "app/run_session.h"
#include "engine/camera/camera.h"
#include "engine/services/services.h"
#include "engine/ui/canvas.h"

namespace {

class ReplayScreenTest : public testing::Test {
 protected:
  void SetUp() override {
    app::RegisterAllTypes();
    engine::Services::Reset();
    ASSERT_TRUE(app::UseContentFolder(Content()).empty());
    saved = engine::Canvas::ScreenSize();
  }
  void TearDown() override {
    session.reset();
    engine::Services::Reset();
    engine::Canvas::SetScreenSize(saved);
  }
  static std::filesystem::path Content() {
    return std::filesystem::path(SIGHTLINE_SOURCE_DIR) / "content";
  }
  void Replay(std::shared_ptr<app::Recording> recording) {
    app::RunSession::Settings settings;
    settings.mainScene = app::MainSceneFile(Content());
    settings.levelTimeLimit = 1e6;
    settings.replay = std::move(recording);
    session = std::make_unique<app::RunSession>(
        settings, [this](const app::TranscriptEntry& entry) { entries.push_back(entry); });
  }
  // The canvas size and the main camera's pixel size after the last frame.
  struct Screen {
    float canvasWidth, canvasHeight;
    int cameraWidth, cameraHeight;
  };
  static Screen Seen() {
    const engine::Vec2 canvas = engine::Canvas::ScreenSize();
    const engine::Camera* camera = engine::Camera::Main();
    return {canvas.x, canvas.y, camera ? camera->pixelWidth : 0, camera ? camera->pixelHeight : 0};
  }

  engine::Vec2 saved;
  std::unique_ptr<app::RunSession> session;
  std::vector<app::TranscriptEntry> entries;
};

TEST_F(ReplayScreenTest, TheRecordedSizeHoldsFromItsFrameOnThroughTheCanvasScaler) {
  auto recording = std::make_shared<app::Recording>();
  recording->header.screen = engine::ScreenSize{540, 960};
  recording->frames = {{30, 1.0f / 60.0f}};
  recording->screens = {{10, {1280, 720}}, {20, {360, 640}}};
  recording->stopReason = "the player quit";
  // Whatever an earlier game in this process was shown on, the replay starts afresh.
  engine::Canvas::SetScreenSize({10, 10});
  Replay(recording);
  for (int frame = 0; frame < 30; ++frame) {
    ASSERT_TRUE(session->Step()) << frame;
    const Screen seen = Seen();
    // The scaler's reference is 1080 x 1920: a portrait screen of that shape is 1080 x 1920
    // units at any size; a landscape one of 720 pixels is 1920 units high and wider.
    if (frame >= 10 && frame < 20) {
      EXPECT_NEAR(seen.canvasWidth, 1280.0f / 0.375f, 0.01f) << frame;
      EXPECT_FLOAT_EQ(seen.canvasHeight, 1920.0f) << frame;
      EXPECT_EQ(seen.cameraWidth, 3413) << frame;
      EXPECT_EQ(seen.cameraHeight, 1920) << frame;
    } else {
      EXPECT_FLOAT_EQ(seen.canvasWidth, 1080.0f) << frame;
      EXPECT_FLOAT_EQ(seen.canvasHeight, 1920.0f) << frame;
      EXPECT_EQ(seen.cameraWidth, 1080) << frame;
      EXPECT_EQ(seen.cameraHeight, 1920) << frame;
    }
  }
  EXPECT_FALSE(session->Step());
  EXPECT_EQ(session->Ended(), app::RunSession::End::RecordingEnded);
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.back().event, "stop");
  EXPECT_EQ(entries.back().fields["reason"], "the player quit");
}

TEST_F(ReplayScreenTest, ARecordingWithoutASizeKeepsTheHeadlessScreen) {
  auto recording = std::make_shared<app::Recording>();
  recording->frames = {{5, 1.0f / 60.0f}};
  engine::Canvas::SetScreenSize({10, 10});
  Replay(recording);
  engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  // An authored size other than the window's stays as it is.
  camera->pixelWidth = 500;
  for (int frame = 0; frame < 5; ++frame) ASSERT_TRUE(session->Step());
  const Screen seen = Seen();
  EXPECT_FLOAT_EQ(seen.canvasWidth, 1080.0f);
  EXPECT_FLOAT_EQ(seen.canvasHeight, 1920.0f);
  EXPECT_EQ(seen.cameraWidth, 500);
  EXPECT_FALSE(session->Step());
  EXPECT_EQ(entries.back().fields["reason"], "the recording ended");
}

}  // namespace
