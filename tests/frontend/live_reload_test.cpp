// Live reload in the real window under a private Xvfb: a content folder whose scene places an
// enemy template, played in the window while its files change. A clean change of the enemy's
// colour reloads the scene and the frames after it show the new colour; a broken change leaves
// the old content playing and its error in the overlay; mending it reloads again.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/session/live_reload.h"
#include "app/validation/content_validation.h"
#include "engine/assets/asset_library.h"
#include "engine/ui/canvas.h"
#include "frontend/dev_overlay.h"
#include "frontend/play_session.h"
#include "frontend/window.h"
#include "frontend/xvfb_server.h"
#include "tests/frontend/scene_pixels.h"
#include "tests/support/engine_test.h"

namespace live_reload_test {
namespace {

namespace fs = std::filesystem;
using frontend_test::CountPixels;
using frontend_test::IsBlue;
using frontend_test::IsRed;
constexpr float kReloadFrame = 1.0f / 60.0f;

std::string Enemy(const std::string& colour) {
  return R"({"object": {"name": "Enemy", "components": [{"type": "Engine.MeshRenderer", "fields":
    {"shape": "Cube", "size": [1.6, 1.6, 1.6],
     "materials": [{"shader": "Unlit", "color": )" +
         colour + "}]}}]}}";
}

class LiveReloadTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    if (!frontend::XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
    root = fs::temp_directory_path() / ("sightline_live_reload_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "templates");
    fs::create_directories(root / "settings");
    Write("settings/physics_layers.json", R"({"layers": {"0": "Default"}})");
    Write("templates/enemy.json", Enemy("[0.9, 0.1, 0.1, 1]"));
    Write("scenes/main.json", R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -6]},
       "components": [{"type": "Engine.Camera", "fields": {"fieldOfView": 60}}]},
      {"template": "../templates/enemy.json", "transform": {"position": [0, 0.4, 0]}}]})");
    std::string error;
    xvfb = frontend::XvfbServer::Start(1024, 768, error);
    ASSERT_NE(xvfb, nullptr) << error;
    frontend::WindowOptions options;
    options.width = 360;
    options.height = 640;
    options.vsync = false;
    window = frontend::Window::Open(options, error);
    ASSERT_NE(window, nullptr) << error;
    savedScreen = engine::Canvas::ScreenSize();
    ASSERT_TRUE(app::UseContentFolder(root).empty());
    Eng().LoadSceneNow(Eng().AddSceneSource(
        engine::AssetLibrary::FileSceneSource("Main", root / "scenes" / "main.json")));
    session = std::make_unique<frontend::PlaySession>(Eng(), *window, fonts, sprites);
    reload = std::make_unique<app::LiveReload>(Eng(), root);
    ASSERT_TRUE(reload->Watching()) << reload->Problem();
  }
  void TearDown() override {
    reload.reset();
    session.reset();
    window.reset();
    xvfb.reset();
    engine::Canvas::SetScreenSize(savedScreen);
    app::UseContentFolder(testing_support::SourceDir() + "/content");
    fs::remove_all(root);
  }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(root / name, std::ios::trunc) << text;
  }

  // One frame as the window plays it with live reload: the content looked at first, errors to
  // the overlay. Returns the outcome of the look and the frame's picture.
  std::optional<app::LiveReload::Outcome> Frame(frontend::PixelImage* picture = nullptr) {
    EXPECT_TRUE(session->HandleEvents());
    std::optional<app::LiveReload::Outcome> outcome = reload->Poll();
    if (outcome) {
      std::vector<std::string> lines;
      for (const engine::ContentError& e : outcome->errors) lines.push_back(e.ToString());
      session->Overlay()->ShowProblems(lines);
    }
    session->Frame(kReloadFrame, picture);
    return outcome;
  }

  // The enemy's colour in the middle of the picture, where the camera sees it.
  int Middle(const frontend::PixelImage& picture, bool (*test)(frontend::Rgba)) {
    return CountPixels(picture, 160, 300, 40, 40, test);
  }

  fs::path root;
  std::unique_ptr<frontend::XvfbServer> xvfb;
  std::unique_ptr<frontend::Window> window;
  frontend::FontLibrary fonts;
  frontend::SpriteLibrary sprites;
  std::unique_ptr<frontend::PlaySession> session;
  std::unique_ptr<app::LiveReload> reload;
  engine::Vec2 savedScreen;
};

TEST_F(LiveReloadTest, ACleanChangeShowsInTheNextFramesAndABrokenOneKeepsTheOldContent) {
  frontend::PixelImage picture;
  EXPECT_FALSE(Frame(&picture));
  EXPECT_EQ(Middle(picture, IsRed), 1600);

  Write("templates/enemy.json", Enemy("[0.2, 0.4, 1, 1]"));
  const std::optional<app::LiveReload::Outcome> blue = Frame(&picture);
  ASSERT_TRUE(blue);
  EXPECT_TRUE(blue->reloaded);
  EXPECT_EQ(blue->changed, std::vector<fs::path>{root / "templates" / "enemy.json"});
  EXPECT_EQ(Middle(picture, IsBlue), 1600);
  EXPECT_EQ(Middle(picture, IsRed), 0);

  // A broken save: the game goes on with the blue enemy, the overlay names the mistake.
  Write("templates/enemy.json", Enemy("[0.2, 0.4, 1, 1]").substr(0, 40));
  const std::optional<app::LiveReload::Outcome> broken = Frame(&picture);
  ASSERT_TRUE(broken);
  EXPECT_FALSE(broken->reloaded);
  ASSERT_FALSE(broken->errors.empty());
  EXPECT_EQ(broken->errors[0].file, (root / "templates" / "enemy.json").string());
  EXPECT_TRUE(session->Overlay()->Visible());
  ASSERT_EQ(session->Overlay()->Problems().size(), broken->errors.size());
  EXPECT_NE(session->Overlay()->Problems()[0].find("not valid JSON"), std::string::npos);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Frame(&picture));
  EXPECT_EQ(Middle(picture, IsBlue), 1600);

  // Mended: reloaded, and the overlay's errors are gone.
  Write("templates/enemy.json", Enemy("[0.9, 0.1, 0.1, 1]"));
  const std::optional<app::LiveReload::Outcome> mended = Frame(&picture);
  ASSERT_TRUE(mended);
  EXPECT_TRUE(mended->reloaded);
  EXPECT_TRUE(session->Overlay()->Problems().empty());
  EXPECT_EQ(Middle(picture, IsRed), 1600);
}

}  // namespace
}  // namespace live_reload_test
