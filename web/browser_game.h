#pragma once
// BrowserGame: the game on a web page. It starts the game as a window does (the content's main
// scene, the save store in the browser's storage), and on every animation frame: sizes the
// canvas's drawing buffer to its CSS size times the device pixel ratio (crisp on a phone,
// following rotation) times the render scale, applies that size to the canvas scaler and the
// cameras, queues the page's taps, steps the
// engine by the real time since the last frame, and draws the frame with the desktop's frame
// builder and renderer on the page's WebGL 2 context. After a frame that saved, the storage is
// flushed; analytics lines written without a save are flushed half a second after the first of
// them (in storage within a second), and at once when the page is hidden (a phone switching apps
// may end it unseen). The run's transcript entries sound through BrowserSound; F1 shows the
// development overlay (BrowserOverlay), whose taps are not the game's.
//
// The render scale follows the frames' measured durations so that a device that cannot fill
// every pixel at the display's rate draws fewer (the browser shows the smaller drawing buffer
// stretched to the canvas's CSS size). It never draws fewer than kLegiblePixels pixels per CSS
// pixel along a side, which keeps the smallest text readable. The UI and the taps go through the
// canvas scaler at the drawing buffer's size, so they map to the same points at every scale.
//
// Every run is recorded in memory as a window's run is (WindowRun), so that the page can hand
// out its recording and transcript; `sightline run --replay` plays the recording to the same
// transcript.

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/observer/transcript.h"
#include "app/session/window_run.h"
#include "engine/render/render_scale.h"
#include "engine/runtime/engine.h"
#include "frontend/font_library.h"
#include "frontend/frame_builder.h"
#include "frontend/gl_renderer.h"
#include "frontend/sprite_library.h"
#include "web/browser_overlay.h"
#include "web/browser_sound.h"
#include "web/counted_analytics.h"
#include "web/touch_input.h"

namespace frontend {
class FrameCapture;
}
namespace engine {
class FileKeyValueStore;
}

namespace web {

class BrowserGame {
 public:
  /// The canvas's CSS selector.
  static constexpr const char* kCanvas = "#canvas";
  static constexpr const char* kContent = "/content";
  /// The fewest drawing-buffer pixels per CSS pixel along a side the render scale goes down to.
  static constexpr double kLegiblePixels = 0.75;

  /// Starts the game on the canvas's WebGL 2 context (made current). Throws std::runtime_error
  /// with a reason a player can read when it cannot start.
  explicit BrowserGame(std::uint32_t seed);
  ~BrowserGame();

  /// One animation frame at `nowSeconds` of the page's clock.
  void Frame(double nowSeconds);
  /// Copies what is new in the data folder (saves, analytics lines) to persistent storage now.
  void FlushNow();

  /// The run's recording and transcript so far.
  std::string Recording() const { return recording_.str(); }
  std::string TranscriptText() const { return transcript_.str(); }
  /// What a player sees now, as JSON (see the .cpp).
  std::string View();
  /// The save store's values as its slot files hold them (the store's JSON text).
  std::string StoreText() const;
  /// Ends the run's recording and transcript as a player's quitting does (the game goes on,
  /// unrecorded).
  void EndRecording() { run_->Quit(); }

 private:
  void ApplyCanvasSize();
  void FlushAfterFrame(double nowSeconds);

  std::shared_ptr<engine::FileKeyValueStore> store_;
  std::unique_ptr<frontend::FontLibrary> fonts_;
  std::unique_ptr<frontend::SpriteLibrary> sprites_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<frontend::FrameBuilder> builder_;
  std::unique_ptr<frontend::GlRenderer> renderer_;
  frontend::FrameCapture* capture_ = nullptr;
  TouchInput input_{kCanvas};
  std::unique_ptr<BrowserSound> sound_;
  std::unique_ptr<BrowserOverlay> overlay_;
  std::ostringstream recording_;
  std::ostringstream transcript_;
  std::unique_ptr<app::Transcript> transcriptWriter_;
  std::unique_ptr<app::WindowRun> run_;
  int width_ = 0, height_ = 0;  // drawable pixels
  double cssWidth_ = 0, cssHeight_ = 0;
  double pixelRatio_ = 1;
  engine::RenderScale renderScale_;
  float uiScale_ = 1.0f;
  double lastFrame_ = -1;
  long long frames_ = 0;
  long long taps_ = 0;  // taps the game was given
  double lastDrawSeconds_ = 0, lastFrameSeconds_ = 0;
  std::uint64_t savesFlushed_ = 0;
  std::shared_ptr<CountedAnalytics> analytics_;
  std::uint64_t eventsFlushed_ = 0;
  // When the oldest analytics line not yet flushed was written (negative: none waits).
  double eventsWaitingSince_ = -1;
  static constexpr double kEventsWaitSeconds = 0.5;
  static constexpr std::size_t kStepsKept = 600;
  std::vector<double> stepSeconds_;
};

}  // namespace web
