/*
 * Runs the game live: Run alternates HandleEvents with Frame until a quit event ends the loop. A
 * tap goes from an SDL event through the window's mapping into canvas units, then both to the
 * engine's event system and into frameTaps_, which the next Frame hands to its listeners. Frame
 * arms the capture before the engine steps, because the captured frame is what gets decorated and
 * drawn afterwards.
 */
#include "frontend/play_session.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/ui/event_system.h"
#include "engine/ui/screen_size.h"
#include "frontend/dev_overlay.h"
#include "frontend/frame_capture.h"

namespace frontend {
namespace {

// A frame after a stall (a window drag, a breakpoint) advances the game by at most this much.
constexpr float kMaxFrameSeconds = 0.1f;

}  // namespace

PlaySession::PlaySession(engine::Engine& engine, Window& window, FontLibrary& fonts,
                         SpriteLibrary& sprites)
    : engine_(engine),
      window_(window),
      builder_(fonts, sprites),
      renderer_(fonts, sprites, RendererSettings::ForLiveWindow()),
      overlay_(std::make_unique<DevOverlay>(window)) {
  capture_ = &engine_.GetSystem<FrameCapture>();
}

PlaySession::~PlaySession() {
  // The capture belongs to the engine but was armed with builder_, a member of this session, so it
  // is disarmed here, before the members are destroyed. The engine must therefore outlive the
  // session.
  capture_->Disarm();
}

const FrameData& PlaySession::LastFrame() const {
  return capture_->Frame();
}

void PlaySession::QueueTap(const engine::Vec2& point) {
  // The scale is the one the last Frame applied: at 2 pixels per unit a tap at pixel (300, 500) is
  // queued as (150, 250). Before the first Frame it is 1.
  const engine::Vec2 units = point / uiScale_;
  engine::EventSystem::Current().QueueTap(units);
  frameTaps_.push_back(units);
  ++taps_;
}

bool PlaySession::HandleEvents() {
  bool running = true;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    // The overlay sees each event first, but its answer holds back taps alone; Escape and F1 work
    // whatever it returns.
    const bool overlayTakesMouse = overlay_->HandleEvent(event);
    switch (event.type) {
      case SDL_QUIT:
        running = false;
        break;
      case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_ESCAPE) running = false;
        // Key repeats are skipped, so holding F1 toggles once; profiling follows the overlay's
        // visibility.
        if (event.key.keysym.sym == SDLK_F1 && event.key.repeat == 0) {
          overlay_->Toggle();
          engine_.SetProfiling(overlay_->Visible());
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        // Touches come as finger events; a mouse event made from one is not a second tap.
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID &&
            !overlayTakesMouse)
          QueueTap(window_.Mapping().FromWindow(static_cast<float>(event.button.x),
                                                static_cast<float>(event.button.y)));
        break;
      case SDL_FINGERDOWN:
        if (!overlayTakesMouse)
          QueueTap(window_.Mapping().FromTouch(event.tfinger.x, event.tfinger.y));
        break;
      default:
        break;
    }
  }
  return running;
}

void PlaySession::ApplyScreenSize(const ScreenMapping& mapping) {
  uiScale_ = engine::ApplyScreenSize(engine_, mapping.drawableWidth, mapping.drawableHeight);
}

void PlaySession::Frame(float dt, PixelImage* screenshot) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const ScreenMapping mapping = window_.Mapping();
  ApplyScreenSize(mapping);
  capture_->Arm(builder_, mapping.drawableWidth, mapping.drawableHeight,
                FrameOptions{overlay_->Visible()});
  overlay_->RunPressedAction();
  PlayedFrame played{++frames_, dt, std::move(frameTaps_),
                     engine::ScreenSize{mapping.drawableWidth, mapping.drawableHeight}};
  // A moved-from vector has an unspecified content; clearing it makes sure the next frame starts
  // without old taps.
  frameTaps_.clear();
  if (listener_) listener_(played);
  engine_.Step(dt);
  // Cameras enabled during the frame take the window's size before they are drawn.
  ApplyScreenSize(mapping);
  if (stepped_) stepped_(played);
  const Clock::time_point drawStart = Clock::now();
  window_.BindFramebuffer();
  if (decorator_) decorator_(capture_->Frame());
  renderer_.Draw(capture_->Frame());
  if (screenshot != nullptr)
    *screenshot = renderer_.ReadPixels(mapping.drawableWidth, mapping.drawableHeight);
  // Covers the decorator, drawing and any read-back, but not the overlay or the swap. The overlay
  // thus shows this frame's draw time beside the previous frame's total, which is not known until
  // after the swap.
  lastDrawSeconds_ = std::chrono::duration<double>(Clock::now() - drawStart).count();
  overlay_->Draw(engine_, lastDrawSeconds_, lastFrameSeconds_);
  window_.Swap();
  lastFrameSeconds_ = std::chrono::duration<double>(Clock::now() - start).count();
}

int PlaySession::Run() {
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::duration<double>(1.0 / std::max(1, window_.RefreshRate()));
  Clock::time_point last = Clock::now();
  while (HandleEvents()) {
    const Clock::time_point now = Clock::now();
    // Time beyond the cap is dropped, not caught up: after a 3 s stall the game advances 0.1 s.
    const float dt = std::min(kMaxFrameSeconds, std::chrono::duration<float>(now - last).count());
    last = now;
    Frame(dt);
    // Where the swap does not wait for the display (no vsync, a virtual X server), wait here.
    const auto next = now + std::chrono::duration_cast<Clock::duration>(period);
    // The deadline counts from the frame's start, so at 60 Hz a frame that took 5 ms sleeps about
    // 11.7 ms, and a late one not at all.
    if (Clock::now() < next) std::this_thread::sleep_until(next);
  }
  return 0;
}

}  // namespace frontend
