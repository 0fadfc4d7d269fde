// The first level of the demo game played in the real window under a private Xvfb, with
// synthetic mouse clicks only: the consent, the tutorial screen and the end screen are clicked
// where they show, and enemies where the camera shows them. Screenshots read back from the
// window must show the enemy's material colour where it stands, the laser beam after a shot,
// and the coin label's glyphs changed after the win. Each check looks for colours the clear
// colour and the level's ground are not, so a window where nothing is drawn fails them.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/content_digest.h"
#include "app/content_validation.h"
#include "app/game_start.h"
#include "app/main_scene.h"
#include "app/player_view.h"
#include "app/scene_load_counter.h"
#include "app/transcript.h"
#include "app/window_run.h"
#include "engine/camera/camera.h"
#include "engine/core/hierarchy_path.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/services/services.h"
#include "engine/storage/file_key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "frontend/play_session.h"
#include "frontend/window.h"
#include "frontend/xvfb_server.h"
#include "game/analytics/consent_window.h"
#include "game/enemies/base_enemy.h"
#include "game/scenario/tutorial.h"
#include "game/ui/currency_view.h"
#include "game/ui/level_end_screen.h"
#include "game/ui/level_win_screen.h"
#include "game/ui/tutor_screen.h"
#include "tests/engine/storage/temp_folder.h"
#include "tests/support/child_process.h"
#include "tests/support/engine_test.h"

namespace demo_window_test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 360, kHeight = 640;
// Frames between two looks at the screen (a click at most every look).
constexpr int kLookFrames = 4;

// How near `c` is to `target` in hue and saturation (brightness aside, as light and shade change
// it): the distance of their chromaticities, 0 for the same colour in any light.
float ChromaDistance(frontend::Rgba c, const engine::Color& target) {
  const float sum = static_cast<float>(c.r) + c.g + c.b;
  const float tsum = target.r + target.g + target.b;
  if (sum < 30 || tsum <= 0) return 1.0f;
  return std::abs(c.r / sum - target.r / tsum) + std::abs(c.g / sum - target.g / tsum) +
         std::abs(c.b / sum - target.b / tsum);
}

// Pixels within `radius` of (x, y) whose colour is `target`'s in some light.
int PixelsLike(const frontend::PixelImage& picture, const engine::Vec2& at, int radius,
               const engine::Color& target, float tolerance) {
  int count = 0;
  for (int y = static_cast<int>(at.y) - radius; y <= static_cast<int>(at.y) + radius; ++y)
    for (int x = static_cast<int>(at.x) - radius; x <= static_cast<int>(at.x) + radius; ++x)
      if (x >= 0 && y >= 0 && x < picture.Width() && y < picture.Height() &&
          ChromaDistance(picture.At(x, y), target) < tolerance)
        ++count;
  return count;
}

// Pixels that differ between the same rectangle of two pictures.
int ChangedPixels(const frontend::PixelImage& a, const frontend::PixelImage& b,
                  const engine::Rect& box) {
  int changed = 0;
  for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y)
    for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x) {
      if (x < 0 || y < 0 || x >= a.Width() || y >= a.Height()) continue;
      const frontend::Rgba p = a.At(x, y), q = b.At(x, y);
      if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60) ++changed;
    }
  return changed;
}

// Distinct colours in a rectangle: a label's glyphs on its ground give several.
bool HasGlyphs(const frontend::PixelImage& picture, const engine::Rect& box,
               const engine::Color& textColor) {
  int like = 0;
  for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y)
    for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x)
      if (x >= 0 && y >= 0 && x < picture.Width() && y < picture.Height() &&
          ChromaDistance(picture.At(x, y), textColor) < 0.08f && picture.At(x, y).r > 120)
        ++like;
  return like >= 4;
}

class DemoWindowTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    if (!frontend::XvfbServer::Available())
      GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb, which scripts/deps installs)";
    std::string error;
    xvfb = frontend::XvfbServer::Start(1024, 768, error);
    ASSERT_NE(xvfb, nullptr) << error;
    frontend::WindowOptions options;
    options.width = width;
    options.height = height;
    options.vsync = false;
    window = frontend::Window::Open(options, error);
    ASSERT_NE(window, nullptr) << error;
    savedScreen = engine::Canvas::ScreenSize();
    // A fresh save: the game starts at its first level whatever an earlier test played.
    engine::Services::Reset();
    const std::filesystem::path content = testing_support::SourceDir() + "/content";
    ASSERT_TRUE(app::UseContentFolder(content).empty());
    app::StartGame(Eng(), app::MainSceneFile(content), 1);
    session = std::make_unique<frontend::PlaySession>(Eng(), *window, fonts, sprites);
    view = std::make_unique<app::PlayerView>(Eng());
  }
  void TearDown() override {
    view.reset();
    session.reset();
    window.reset();
    xvfb.reset();
    engine::Canvas::SetScreenSize(savedScreen);
    engine::Services::Reset();
  }

  // The time step of the next frame: 1/60 s, or with `varySteps` the uneven steps of a real
  // clock.
  float NextStep() {
    static constexpr float kUneven[] = {0.0171234f, 0.0139871f, 0.0201113f, 0.016f};
    return varySteps ? kUneven[steps++ % 4] : kFrame;
  }

  // A point in canvas units (from the bottom-left) as a picture's pixel (from the top-left).
  engine::Vec2 PicturePoint(const engine::Vec2& units) const {
    const float scale = static_cast<float>(width) / engine::Canvas::ScreenSize().x;
    return {units.x * scale, static_cast<float>(height) - units.y * scale};
  }
  engine::Rect PictureRect(const engine::Rect& units) const {
    const engine::Vec2 topLeft = PicturePoint(engine::Vec2{units.x, units.y + units.height});
    const float scale = static_cast<float>(width) / engine::Canvas::ScreenSize().x;
    return {topLeft.x, topLeft.y, units.width * scale, units.height * scale};
  }

  // A left click where the picture shows `units` (the window has no high-DPI scaling here).
  void Click(const engine::Vec2& units) {
    const engine::Vec2 at = PicturePoint(units);
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = static_cast<int>(at.x);
    event.button.y = static_cast<int>(at.y);
    event.button.clicks = 1;
    SDL_PushEvent(&event);
  }

  frontend::PixelImage Frame() {
    frontend::PixelImage picture;
    EXPECT_TRUE(session->HandleEvents());
    session->Frame(NextStep(), &picture);
    return picture;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      session->HandleEvents();
      session->Frame(NextStep());
    }
  }

  // Whether the consent window or an end screen shows over the HUD.
  bool Dimmed() {
    for (auto* consent : ActiveScene().FindComponents<Frameworks::PrivacyPolicy::ConsentWindow>())
      if (consent->GetSceneObject().IsActiveInHierarchy()) return true;
    for (auto* screen : ActiveScene().FindComponents<Ui::LevelEndScreen>())
      if (screen->GetSceneObject().IsActiveInHierarchy()) return true;
    return false;
  }

  engine::Color CoinLabelColor() {
    for (auto* coins : ActiveScene().FindComponents<Framework::UI::CurrencyView>())
      if (coins->amount.Get() != nullptr) return coins->amount->color;
    return {};
  }

  int SceneLoads() { return Eng().GetSystem<app::SceneLoadCounter>().Loads(); }

  // Clicks the first shown button of the screens a player answers before a fight, else nothing.
  bool ClickScreens() {
    engine::Scene& scene = ActiveScene();
    for (auto* consent : scene.FindComponents<Frameworks::PrivacyPolicy::ConsentWindow>())
      if (consent->accept.Get() != nullptr)
        if (auto at = view->TapPoint(consent->accept->GetSceneObject())) return Click(*at), true;
    for (auto* screen : scene.FindComponents<Ui::LevelEndScreen>())
      if (screen->next.Get() != nullptr)
        if (auto at = view->TapPoint(screen->next->GetSceneObject())) {
          if (dynamic_cast<Ui::LevelWinScreen*>(screen) != nullptr && !loadsAfterWin) {
            closedWin = true;
            loadsAfterWin = SceneLoads();
          }
          return Click(*at), true;
        }
    for (auto* tutor : scene.FindComponents<Ui::TutorScreen>())
      if (auto at = view->TapPoint(tutor->GetSceneObject())) return Click(*at), true;
    for (auto* overlay : scene.FindComponents<Ui::Tutorial>())
      if (auto at = view->TapPoint(overlay->GetSceneObject())) return Click(*at), true;
    return false;
  }

  // The coin label's rectangle in the picture, while it shows.
  std::optional<engine::Rect> CoinLabel() {
    for (auto* coins : ActiveScene().FindComponents<Framework::UI::CurrencyView>())
      if (engine::Text* text = coins->amount.Get();
          text != nullptr && text->GetSceneObject().IsActiveInHierarchy() && !text->text.empty())
        if (auto* rect = dynamic_cast<engine::RectTransform*>(&text->GetTransform()))
          return PictureRect(rect->GetScreenRect());
    return std::nullopt;
  }

  std::unique_ptr<frontend::XvfbServer> xvfb;
  std::unique_ptr<frontend::Window> window;
  frontend::FontLibrary fonts;
  frontend::SpriteLibrary sprites{testing_support::SourceDir() + "/content"};
  std::unique_ptr<frontend::PlaySession> session;
  std::unique_ptr<app::PlayerView> view;
  engine::Vec2 savedScreen;
  // The window's size in points (and pixels: no high-DPI scaling under Xvfb).
  int width = kWidth, height = kHeight;
  bool varySteps = false;
  int steps = 0;
  bool closedWin = false;
  // The scene loads when the win screen was closed.
  std::optional<int> loadsAfterWin;
};

TEST_F(DemoWindowTest, ClicksPlayTheFirstLevelToAWinThatTheCoinLabelShows) {
  const engine::Color beam{1.0f, 0.95f, 0.6f, 1.0f};
  bool enemySeen = false, beamSeen = false;
  int enemyClicks = 0;
  std::optional<frontend::PixelImage> coinsBefore;
  engine::Rect coinBox{};
  engine::Color coinColor{};
  frontend::PixelImage picture;

  // The level lasts about 37 s of game time; the frames run as fast as the renderer draws.
  for (int look = 0; look < 50 * 60 / kLookFrames; ++look) {
    Frames(kLookFrames - 1);
    picture = Frame();
    if (beamSeen == false && enemyClicks > 0) {
      // The beam joins the gun and the target for a moment after the shot.
      for (const engine::LineRenderer* line :
           ActiveScene().FindComponents<engine::LineRenderer>()) {
        const std::vector<engine::Vec3> points = line->GetWorldPositions();
        if (!line->GetSceneObject().IsActiveInHierarchy() || points.size() < 2) continue;
        const engine::Vec3 middle = (points.front() + points.back()) * 0.5f;
        const engine::Vec3 screen = engine::Camera::Main()->WorldToScreenPoint(middle);
        if (screen.z <= 0) continue;
        beamSeen =
            beamSeen || PixelsLike(picture, PicturePoint({screen.x, screen.y}), 3, beam, 0.05f) > 0;
      }
    }
    // The coins before the win, as the level's start shows them (no window dims them).
    if (const std::optional<engine::Rect> label = CoinLabel(); label && !closedWin && !Dimmed()) {
      coinsBefore = picture;
      coinBox = *label;
      coinColor = CoinLabelColor();
    }
    // The next scene's tutorial screen shows the coins the win paid.
    if (loadsAfterWin && SceneLoads() > *loadsAfterWin && CoinLabel()) {
      Frames(40);  // the label counts up to its new amount
      break;
    }

    // In the next scene nothing is clicked until its coin label has shown.
    if (loadsAfterWin && SceneLoads() > *loadsAfterWin) continue;
    view->Refresh(SceneLoads());
    if (ClickScreens()) continue;
    for (const app::SeenTarget& target : view->ShootableTargets()) {
      if (!target.enemy) continue;
      const auto* enemy = dynamic_cast<const Enemy::BaseEnemy*>(target.owner);
      if (!enemySeen && enemy != nullptr) {
        // The uniform's colour where the enemy's torso stands.
        const engine::SceneObject* torso = nullptr;
        for (const engine::Transform* child : enemy->GetTransform().Children())
          if (child->GetSceneObject().GetName() == "Torso") torso = &child->GetSceneObject();
        const engine::Renderer* skin = nullptr;
        for (const auto* r : enemy->GetComponentsInChildren<engine::Renderer>())
          if (r->GetMaterial() != nullptr && r->GetSceneObject().GetName() == "Skin") skin = r;
        ASSERT_NE(torso, nullptr);
        ASSERT_NE(skin, nullptr);
        const engine::Vec3 at =
            engine::Camera::Main()->WorldToScreenPoint(torso->GetTransform().GetPosition());
        // The sun's warm and the sky's cool light tint the uniform a little.
        EXPECT_GT(PixelsLike(picture, PicturePoint({at.x, at.y}), 2,
                             skin->GetMaterial()->GetColor(), 0.07f),
                  4)
            << engine::HierarchyPath(enemy->GetSceneObject()) << " at " << at.x << ", " << at.y;
        enemySeen = true;
      }
      Click(target.screenPoint);
      ++enemyClicks;
      break;
    }
  }

  EXPECT_TRUE(enemySeen);
  EXPECT_GT(enemyClicks, 0);
  EXPECT_TRUE(beamSeen);
  ASSERT_TRUE(closedWin) << "the level was not won by clicks";
  ASSERT_TRUE(coinsBefore.has_value()) << "the coin label never showed before the win";
  picture = Frame();
  const std::optional<engine::Rect> after = CoinLabel();
  ASSERT_TRUE(after.has_value());
  // The label shows glyphs before and after, and they are not the same glyphs.
  EXPECT_TRUE(HasGlyphs(*coinsBefore, coinBox, coinColor));
  EXPECT_TRUE(HasGlyphs(picture, *after, coinColor));
  EXPECT_GT(ChangedPixels(*coinsBefore, picture, coinBox), 5);
}

// The window 4:3, wider than the canvas scaler's reference: the game sees 1440 x 1920 canvas
// units and cameras of that shape, not the headless run's 1080 x 1920, so a replay that did not
// take the window's size would aim its rays and lay out its buttons elsewhere. The frames take
// uneven steps, as on a real clock.
class DemoWindowRecordingTest : public DemoWindowTest {
 protected:
  DemoWindowRecordingTest() {
    width = 480;
    height = 640;
    varySteps = true;
  }
};

// The first level played by clicks in the window through its win to the next level's start,
// recorded and transcribed as `sightline play --record --transcript` does it; the program then
// replays the recording headless onto an empty data folder: the same transcript, byte for byte,
// and the same save.
TEST_F(DemoWindowRecordingTest, AWindowsRecordedRunReplaysHeadlessToTheSameTranscriptAndSave) {
  storage_test::TempFolder folder;
  const std::filesystem::path content = testing_support::SourceDir() + "/content";
  const std::filesystem::path recording = folder / "window.rec";
  std::ofstream recordFile(recording, std::ios::out | std::ios::trunc | std::ios::binary);
  std::ostringstream transcriptText;
  app::Transcript transcript(transcriptText, app::Transcript::Format::Json);
  app::WindowRun::Settings settings;
  settings.content = app::DigestContent(content);
  settings.store = app::WindowRun::InstalledStoreValues();
  settings.screen = {window->Mapping().drawableWidth, window->Mapping().drawableHeight};
  settings.record = &recordFile;
  settings.transcript = [&transcript](const app::TranscriptEntry& e) { transcript.Write(e); };
  app::WindowRun run(Eng(), settings);
  session->SetFrameListener([&run](const frontend::PlayedFrame& frame) {
    run.BeforeStep(frame.dt, frame.taps, frame.screen);
  });
  session->SetSteppedListener([&run](const frontend::PlayedFrame&) { run.AfterStep(); });

  const auto levelStarts = [&transcriptText] {
    const std::string text = transcriptText.str();
    int count = 0;
    for (std::size_t at = text.find("\"event\":\"level_start\""); at != std::string::npos;
         at = text.find("\"event\":\"level_start\"", at + 1))
      ++count;
    return count;
  };
  int clicks = 0;
  for (int look = 0; look < 60 * 60 / kLookFrames && levelStarts() < 2; ++look) {
    Frames(kLookFrames);
    view->Refresh(SceneLoads());
    if (ClickScreens()) {
      ++clicks;
      continue;
    }
    for (const app::SeenTarget& target : view->ShootableTargets())
      if (target.enemy) {
        Click(target.screenPoint);
        ++clicks;
        break;
      }
  }
  ASSERT_TRUE(closedWin) << "the level was not won by clicks";
  ASSERT_EQ(levelStarts(), 2) << "the next level did not start";
  Frames(30);
  run.Quit();
  session->SetFrameListener(nullptr);
  session->SetSteppedListener(nullptr);
  recordFile.close();
  ASSERT_TRUE(recordFile) << "the recording could not be written";
  EXPECT_GT(session->TapCount(), 0);
  EXPECT_EQ(session->TapCount(), clicks);
  const std::string windowSave = engine::Services::Store().GetString("p", "none");
  const int windowConsent = engine::Services::Store().GetInt("GdprConsent", -1);
  EXPECT_NE(windowSave, "none");
  EXPECT_NE(transcriptText.str().find("\"result\":\"win\""), std::string::npos);
  EXPECT_NE(transcriptText.str().find("\"reason\":\"the player quit\""), std::string::npos);

  const std::filesystem::path data = folder / "replay data";
  std::filesystem::create_directories(data);
  const testing_support::Outcome replay = testing_support::Start(
      SIGHTLINE_PROGRAM, {"run", "--content", content.string(), "--data-dir", data.string(),
                          "--replay", recording.string(), "--transcript-format", "json"});
  EXPECT_EQ(replay.status, 0) << replay.err;
  EXPECT_EQ(replay.err, "");
  EXPECT_EQ(replay.out, transcriptText.str());
  EXPECT_EQ(engine::FileKeyValueStore(data).GetString("p", "none"), windowSave);
  EXPECT_EQ(engine::FileKeyValueStore(data).GetInt("GdprConsent", -1), windowConsent);
}

}  // namespace
}  // namespace demo_window_test
