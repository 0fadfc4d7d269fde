// The real window under a private Xvfb: frames of the test scene read back from the window's
// framebuffer, a synthetic click that reaches a button through the UI event system, resizing,
// the overlay key and Escape.

#include <gtest/gtest.h>

#include <algorithm>

#include <SDL.h>

#include "engine/assets/asset_library.h"
#include "engine/camera/camera.h"
#include "engine/ui/canvas.h"
#include "frontend/dev_overlay.h"
#include "frontend/game_panel.h"
#include "frontend/play_session.h"
#include "frontend/window.h"
#include "frontend/xvfb_server.h"
#include "tests/frontend/scene_pixels.h"
#include "tests/support/engine_test.h"

namespace frontend_test {
namespace {

// This is the step length handed to each Frame call below, so the listener test can compare the
// reported dt with it.
constexpr float kFrame = 1.0f / 60.0f;

// Sets just the event type and the key symbol. The event waits in SDL's queue until the session's
// next HandleEvents takes it.
void PushKey(SDL_Keycode key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  SDL_PushEvent(&event);
}

// The point is in window pixels with y counted down from the top, so y = 450 in a window 480 high
// lies near the bottom. No button-up follows: the press alone has to count as a tap.
void PushClick(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.which = 0;
  event.button.x = x;
  event.button.y = y;
  event.button.clicks = 1;
  SDL_PushEvent(&event);
}

class WindowTest : public testing_support::EngineTest {
 protected:
  // The order matters: the window opens on the display the private server provides, and the
  // session is built on the window. The canvas size is static state that playing frames changes,
  // so it is saved before the session exists.
  void SetUp() override {
    if (!frontend::XvfbServer::Available())
      GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb, which scripts/deps installs); "
                      "the window test needs it";
    std::string error;
    xvfb = frontend::XvfbServer::Start(1024, 768, error);
    ASSERT_NE(xvfb, nullptr) << error;
    frontend::WindowOptions options;
    options.width = 320;
    options.height = 480;
    options.vsync = false;
    window = frontend::Window::Open(options, error);
    ASSERT_NE(window, nullptr) << error;
    savedScreen = engine::Canvas::ScreenSize();
    Eng().GetSystem<engine::AssetLibrary>().LoadSceneFile(TestScenePath(), ActiveScene());
    session = std::make_unique<frontend::PlaySession>(Eng(), *window, fonts, sprites);
  }
  // Releases in reverse order of creation, because the session uses the window and the window uses
  // the server's display.
  void TearDown() override {
    session.reset();
    window.reset();
    xvfb.reset();
    engine::Canvas::SetScreenSize(savedScreen);
  }

  // Each round handles the queued events first and then draws, so an event pushed before the call
  // takes effect in the first frame. Only the last frame is read back; a count of 0 would return
  // an empty default image.
  frontend::PixelImage Frames(int count) {
    frontend::PixelImage picture;
    for (int i = 0; i < count; ++i) {
      EXPECT_TRUE(session->HandleEvents());
      session->Frame(kFrame, i + 1 == count ? &picture : nullptr);
    }
    return picture;
  }

  std::unique_ptr<frontend::XvfbServer> xvfb;
  std::unique_ptr<frontend::Window> window;
  frontend::FontLibrary fonts;
  frontend::SpriteLibrary sprites;
  std::unique_ptr<frontend::PlaySession> session;
  engine::Vec2 savedScreen;
};

TEST_F(WindowTest, DrawsTheSceneAndAClickReachesTheButton) {
  const frontend::PixelImage first = Frames(3);
  ASSERT_EQ(first.Width(), 320);
  ASSERT_EQ(first.Height(), 480);
  EXPECT_EQ(engine::Canvas::ScreenSize(), (engine::Vec2{320, 480}));
  EXPECT_TRUE(ExpectTestScene(first));

  // The blue button covers (10, 10) .. (70, 50) from the bottom-left; its click list hides the
  // cube. A click beside it changes nothing.
  PushClick(200, 470);
  // The click at x = 200 is well right of the button's edge at 70. It still raises TapCount, which
  // therefore counts taps that hit nothing too.
  Frames(2);
  EXPECT_EQ(session->TapCount(), 1);
  ASSERT_NE(ActiveScene().FindObject("Cube"), nullptr);
  EXPECT_TRUE(ActiveScene().FindObject("Cube")->IsActiveSelf());
  PushClick(40, 450);
  const frontend::PixelImage after = Frames(2);
  EXPECT_EQ(session->TapCount(), 2);
  EXPECT_FALSE(ActiveScene().FindObject("Cube")->IsActiveSelf());
  EXPECT_TRUE(ExpectTestScene(after, /*cubeShown=*/false));
}

// The window's world is multisampled on every renderer, the software one too: along the edges
// of the cube, turned so that they slant across the pixels, the picture blends the cube's red
// into the background in steps, where a single sample a pixel would give red or background.
TEST_F(WindowTest, TheWorldsEdgesAreSmoothed) {
  engine::SceneObject* cube = ActiveScene().FindObject("Cube");
  ASSERT_NE(cube, nullptr);
  cube->GetTransform().SetRotation(glm::angleAxis(glm::radians(25.0f), engine::Vec3{0, 0, 1}));
  const frontend::PixelImage picture = Frames(3);
  const engine::Vec2 centre = PictureSpot({0, 0.4f, 0}, picture);
  const frontend::Rgba background = picture.At(2, static_cast<int>(centre.y));
  const frontend::Rgba inside = picture.At(static_cast<int>(centre.x), static_cast<int>(centre.y));
  ASSERT_TRUE(IsRed(inside));
  // Pixels between the background and the cube's face in red, while green stays between them
  // too: a mix of the two, not either.
  int blended = 0;
  const int half = 110;
  for (int y = static_cast<int>(centre.y) - half; y < static_cast<int>(centre.y) + half; ++y)
    for (int x = static_cast<int>(centre.x) - half; x < static_cast<int>(centre.x) + half; ++x) {
      if (x < 0 || y < 0 || x >= picture.Width() || y >= picture.Height()) continue;
      const frontend::Rgba c = picture.At(x, y);
      const bool between = c.r > background.r + 20 && c.r + 20 < inside.r &&
                           std::min(background.g, inside.g) <= c.g &&
                           c.g <= std::max(background.g, inside.g);
      blended += between ? 1 : 0;
    }
  EXPECT_GT(blended, 40);
}

TEST_F(WindowTest, ResizingResizesTheCanvasAndTheCameraAspect) {
  Frames(1);
  SDL_SetWindowSize(window->Handle(), 480, 360);
  frontend::PixelImage picture;
  // The new size comes back from the X server some time after the request, so this polls, at most
  // 60 times with 5 ms between frames. If it never arrives, the size check after the loop fails.
  for (int i = 0; i < 60 && engine::Canvas::ScreenSize() != engine::Vec2{480, 360}; ++i) {
    SDL_Delay(5);
    picture = Frames(1);
  }
  EXPECT_EQ(engine::Canvas::ScreenSize(), (engine::Vec2{480, 360}));
  ASSERT_NE(engine::Camera::Main(), nullptr);
  EXPECT_FLOAT_EQ(engine::Camera::Main()->GetAspect(), 480.0f / 360.0f);
  // Draws once more now that the new size is known, so the image checks do not depend on the frame
  // in which the change arrived.
  picture = Frames(1);
  EXPECT_EQ(picture.Width(), 480);
  EXPECT_EQ(picture.Height(), 360);
  // The label spans the new width, the button stays at the bottom-left corner.
  EXPECT_EQ(CountPixels(picture, 15, picture.Height() - 45, 50, 30, IsBlue), 1500);
  // Image rows count from the top. The button sample above starts at row 360 - 45 = 315 and lies
  // wholly inside the button, so its 50 * 30 = 1500 pixels must be blue, while label glyphs fill
  // just part of their strip.
  EXPECT_GT(CountPixels(picture, 0, 0, picture.Width(), 70, IsYellow), 300);
}

TEST_F(WindowTest, F1ShowsTheOverlayAndEscapeQuits) {
  Frames(1);
  PushKey(SDLK_F1);
  // The key is handled at the start of the first frame, so the picture comes from a second frame
  // with the overlay already on.
  const frontend::PixelImage picture = Frames(2);
  ASSERT_NE(session->Overlay(), nullptr);
  EXPECT_TRUE(session->Overlay()->Visible());
  EXPECT_TRUE(Eng().IsProfiling());
  // The screenshot is taken before the overlay, so the scene is all there; the overlay started.
  EXPECT_TRUE(ExpectTestScene(picture));
  EXPECT_TRUE(Warnings().empty());
  // HandleEvents is called directly here because Frames expects it to return true, and Escape
  // makes it return false.
  PushKey(SDLK_ESCAPE);
  EXPECT_FALSE(session->HandleEvents());
}

void PushTouch(float x, float y) {
  SDL_Event event{};
  event.type = SDL_FINGERDOWN;
  event.tfinger.x = x;
  event.tfinger.y = y;
  SDL_PushEvent(&event);
}

// On a window narrower than a phone's 360 points the overlay's panels fit its width, and a click
// or a touch on a panel is the overlay's: the button under the panel is not pressed.
TEST_F(WindowTest, TheOverlaysPanelsFitAPhoneWidthAndTakeTheirOwnClicks) {
  Frames(1);
  PushKey(SDLK_F1);
  Frames(2);
  const std::vector<frontend::DevOverlay::Rect>& panels = session->Overlay()->PanelRects();
  ASSERT_EQ(panels.size(), 4u);
  for (const frontend::DevOverlay::Rect& panel : panels) {
    EXPECT_GE(panel.x, 0.0f);
    EXPECT_LE(panel.x + panel.width, 320.0f);
    EXPECT_LE(panel.y + panel.height, 480.0f);
  }
  // The blue button at the bottom-left, whose click hides the cube, lies under the last panel.
  ASSERT_TRUE(session->Overlay()->Covers(40, 450));
  PushClick(40, 450);
  PushTouch(40.0f / 320.0f, 450.0f / 480.0f);
  Frames(2);
  EXPECT_EQ(session->TapCount(), 0);
  EXPECT_TRUE(ActiveScene().FindObject("Cube")->IsActiveSelf());
  // Hidden, the overlay takes nothing.
  PushKey(SDLK_F1);
  Frames(1);
  EXPECT_FALSE(session->Overlay()->Covers(40, 450));
  PushClick(40, 450);
  Frames(2);
  EXPECT_EQ(session->TapCount(), 1);
  EXPECT_FALSE(ActiveScene().FindObject("Cube")->IsActiveSelf());
}

TEST_F(WindowTest, GamePanelButtonsRunBeforeTheNextStepAndTheListenerSeesEachFramesTaps) {
  std::vector<frontend::PlayedFrame> played;
  session->SetFrameListener([&](const frontend::PlayedFrame& frame) { played.push_back(frame); });
  int pressed = 0;
  long long pressedBefore = -1;
  session->Overlay()->SetGamePanel([&] {
    frontend::GamePanel panel;
    panel.lines = {"step"};
    panel.buttons = {
        {"Go", true, [&] { ++pressed, pressedBefore = Eng().GetClock().frameCount; }, ""},
        {"Off", false, [&] { ++pressed; }, "off for the test"}};
    return panel;
  });
  EXPECT_EQ(session->Overlay()->CurrentGamePanel().lines, std::vector<std::string>{"step"});
  EXPECT_FALSE(session->Overlay()->PressGameButton("Off"));
  EXPECT_FALSE(session->Overlay()->PressGameButton("None"));
  EXPECT_TRUE(session->Overlay()->PressGameButton("Go"));
  EXPECT_EQ(pressed, 0);
  const long long before = Eng().GetClock().frameCount;
  PushClick(40, 450);
  PushClick(200, 470);
  Frames(2);
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(pressedBefore, before);
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].number, 1);
  EXPECT_FLOAT_EQ(played[0].dt, kFrame);
  // Screen points from the bottom-left of the 320 x 480 window.
  EXPECT_EQ(played[0].taps, (std::vector<engine::Vec2>{{40.5f, 29.5f}, {200.5f, 9.5f}}));
  EXPECT_TRUE(played[1].taps.empty());
}

}  // namespace
}  // namespace frontend_test
