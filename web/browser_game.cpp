#include "web/browser_game.h"

#include <emscripten/html5.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <stdexcept>

#include "app/bot/player_view.h"
#include "app/recording/content_digest.h"
#include "app/session/data_folder.h"
#include "app/session/game_start.h"
#include "app/session/level_controls.h"
#include "app/session/main_scene.h"
#include "app/session/scene_load_counter.h"
#include "app/validation/content_validation.h"
#include "app/validation/register_all_types.h"
#include "engine/camera/camera.h"
#include "engine/core/scene_object.h"
#include "engine/render/line_renderer.h"
#include "engine/services/file_analytics_service.h"
#include "engine/services/services.h"
#include "engine/storage/file_key_value_store.h"
#include "engine/ui/event_system.h"
#include "engine/ui/screen_size.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "frontend/frame_capture.h"
#include "frontend/gl_api.h"
#include "web/browser_device_services.h"
#include "web/browser_storage.h"

namespace web {
namespace {

// A frame after a stall (a tab in the background, a slow first frame) advances the game by at
// most this much, as in a desktop window.
constexpr double kMaxFrameSeconds = 0.1;

}  // namespace

BrowserGame::BrowserGame(std::uint32_t seed) {
  app::RegisterAllTypes();
  for (const engine::ContentError& e : app::UseContentFolder(kContent))
    std::cerr << e.ToString() << "\n";
  const std::string problem = app::DataFolderProblem(BrowserStorage::kFolder);
  if (!problem.empty()) std::cerr << "the data folder " << problem << "\n";
  store_ = app::OpenSaveStore(BrowserStorage::kFolder, std::cerr, "sightline");
  engine::Services::SetStore(store_);
  analytics_ = std::make_shared<CountedAnalytics>(std::filesystem::path(BrowserStorage::kFolder) /
                                                  engine::FileAnalyticsService::kFileName);
  engine::Services::SetAnalytics(analytics_);
  engine::Services::SetDevice(std::make_shared<BrowserDeviceServices>());
  savesFlushed_ = store_->SaveNumber();
  // What the store holds before the game touches it: where a replay starts from.
  const engine::StoreValues startStore = app::WindowRun::InstalledStoreValues();

  fonts_ = std::make_unique<frontend::FontLibrary>();
  sprites_ = std::make_unique<frontend::SpriteLibrary>(kContent);
  engine_ = std::make_unique<engine::Engine>();
  app::StartGame(*engine_, app::MainSceneFile(kContent), seed);
  builder_ = std::make_unique<frontend::FrameBuilder>(*fonts_, *sprites_);
  // No multisampled target of the renderer's own: it cannot be resolved into the page's canvas
  // (WebGL's default framebuffer has no alpha here, a different format).
  frontend::RendererSettings settings = frontend::RendererSettings::ForLiveWindow();
  settings.samples = 0;
  renderer_ = std::make_unique<frontend::GlRenderer>(*fonts_, *sprites_, settings);
  capture_ = &engine_->GetSystem<frontend::FrameCapture>();
  ApplyCanvasSize();
  sound_ = std::make_unique<BrowserSound>(kContent, std::cerr);
  overlay_ = std::make_unique<BrowserOverlay>(kCanvas);
  // The playing scenario steps; no buttons that end a level by hand, since the page's run is
  // always recorded and a replay could not end it so again.
  overlay_->Overlay().SetGamePanel([this] {
    frontend::GamePanel panel;
    panel.lines = app::LevelControls::PlayingSteps(engine_->GetActiveScene());
    panel.heading = panel.lines.empty() ? "No scenario step is playing" : "Scenario steps playing:";
    return panel;
  });

  transcriptWriter_ = std::make_unique<app::Transcript>(transcript_, app::Transcript::Format::Text);
  app::WindowRun::Settings run;
  run.seed = seed;
  run.content = app::DigestContent(kContent);
  run.store = startStore;
  run.screen = {width_, height_};
  run.record = &recording_;
  run.transcript = [this](const app::TranscriptEntry& entry) {
    sound_->OnEntry(entry);
    transcriptWriter_->Write(entry);
  };
  run.feedback = [this](const app::TranscriptEntry& entry) { sound_->OnEntry(entry); };
  run_ = std::make_unique<app::WindowRun>(*engine_, std::move(run));
}

BrowserGame::~BrowserGame() {
  capture_->Disarm();
}

void BrowserGame::ApplyCanvasSize() {
  emscripten_get_element_css_size(kCanvas, &cssWidth_, &cssHeight_);
  cssWidth_ = std::max(1.0, cssWidth_);
  cssHeight_ = std::max(1.0, cssHeight_);
  pixelRatio_ = std::max(0.1, emscripten_get_device_pixel_ratio());
  renderScale_.SetFloor(kLegiblePixels / pixelRatio_);
  const double pixels = pixelRatio_ * renderScale_.Scale();
  const int width = std::max(1, static_cast<int>(std::lround(cssWidth_ * pixels)));
  const int height = std::max(1, static_cast<int>(std::lround(cssHeight_ * pixels)));
  if (width != width_ || height != height_) {
    emscripten_set_canvas_element_size(kCanvas, width, height);
    width_ = width;
    height_ = height;
  }
  uiScale_ = engine::ApplyScreenSize(*engine_, width_, height_);
}

void BrowserGame::Frame(double nowSeconds) {
  const double dt =
      lastFrame_ < 0 ? 1.0 / 60.0 : std::min(kMaxFrameSeconds, nowSeconds - lastFrame_);
  // The real time between frames (a stall included) is what the render scale judges.
  if (lastFrame_ >= 0) renderScale_.AddFrame(nowSeconds - lastFrame_);
  lastFrame_ = nowSeconds;
  ++frames_;
  const double frameStart = emscripten_get_now();
  ApplyCanvasSize();
  // The engine's profile and development lines while the overlay shows, as in a window.
  if (overlay_->Visible() != engine_->IsProfiling()) engine_->SetProfiling(overlay_->Visible());
  capture_->Arm(*builder_, width_, height_, frontend::FrameOptions{overlay_->Visible()});
  overlay_->Overlay().RunPressedAction();
  // CSS pixels from the top-left to canvas units from the bottom-left, as taps are queued.
  std::vector<engine::Vec2> taps;
  for (const engine::Vec2& point : input_.Take()) {
    if (overlay_->Takes(point)) continue;
    const engine::Vec2 pixels{
        point.x * static_cast<float>(width_ / cssWidth_),
        static_cast<float>(cssHeight_ - point.y) * static_cast<float>(height_ / cssHeight_)};
    const engine::Vec2 units = pixels / uiScale_;
    engine::EventSystem::Current().QueueTap(units);
    taps.push_back(units);
    ++taps_;
  }
  const float step = static_cast<float>(dt);
  run_->BeforeStep(step, taps, {width_, height_});
  const double stepStart = emscripten_get_now();
  engine_->Step(step);
  stepSeconds_.push_back((emscripten_get_now() - stepStart) / 1000.0);
  if (stepSeconds_.size() > kStepsKept) stepSeconds_.erase(stepSeconds_.begin());
  // Cameras enabled during the frame take the canvas's size before they are drawn.
  engine::ApplyScreenSize(*engine_, width_, height_);
  run_->AfterStep();
  sound_->AfterStep();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  const double drawStart = emscripten_get_now();
  renderer_->Draw(capture_->Frame());
  lastDrawSeconds_ = (emscripten_get_now() - drawStart) / 1000.0;
  overlay_->Draw(*engine_, cssWidth_, cssHeight_, width_ / cssWidth_, lastDrawSeconds_,
                 lastFrameSeconds_);
  lastFrameSeconds_ = (emscripten_get_now() - frameStart) / 1000.0;
  FlushAfterFrame(nowSeconds);
}

void BrowserGame::FlushAfterFrame(double nowSeconds) {
  // A save goes out at once; analytics lines alone wait half a second, so that a burst of
  // events makes one copy, not one a frame.
  if (store_->SaveNumber() != savesFlushed_) {
    FlushNow();
    return;
  }
  if (analytics_->Events() == eventsFlushed_) return;
  if (eventsWaitingSince_ < 0) eventsWaitingSince_ = nowSeconds;
  if (nowSeconds - eventsWaitingSince_ >= kEventsWaitSeconds) FlushNow();
}

void BrowserGame::FlushNow() {
  savesFlushed_ = store_->SaveNumber();
  eventsFlushed_ = analytics_->Events();
  eventsWaitingSince_ = -1;
  BrowserStorage::Flush(savesFlushed_);
}

std::string BrowserGame::StoreText() const {
  return engine::FileKeyValueStore::Serialize(store_->Values());
}

// {"frame", "width"/"height" (drawable pixels), "cssWidth"/"cssHeight", "pixelRatio",
// "renderScale" (drawable pixels per CSS pixel over the pixel ratio), "elements": the UI
// elements that show, drawing order, each {"name", "text" (labels), "clicks", "left", "top",
// "right", "bottom" in CSS pixels from the canvas's top-left}, "targets": what a tap can shoot
// now, each {"name", "enemy", "x", "y"} in CSS pixels, "lines": the world's lines (a shot's
// beam) on screen, each {"name", "color", "points"}, "stepSeconds": the engine's step times
// of the last frames, "saves" (the store's save number), "failedSaves", "savesFlushed" (copies
// to storage done), "storedSave" (the save number of the newest copy in storage), "storage"
// (false once storage failed), "taps": how many taps the game was given, "audio"
// (BrowserSound::State) and "overlay": {"visible", "panels": each {"left", "top", "right",
// "bottom"} in CSS pixels}}.
std::string BrowserGame::View() {
  const auto cssX = [this](float units) { return units * uiScale_ * cssWidth_ / width_; };
  const auto cssY = [this](float units) {
    return cssHeight_ - units * uiScale_ * cssHeight_ / height_;
  };
  nlohmann::json view = {{"frame", frames_},
                         {"width", width_},
                         {"height", height_},
                         {"cssWidth", cssWidth_},
                         {"cssHeight", cssHeight_},
                         {"pixelRatio", pixelRatio_},
                         {"renderScale", renderScale_.Scale()},
                         {"elements", nlohmann::json::array()},
                         {"targets", nlohmann::json::array()}};
  for (const engine::UiElement& e : engine::UiSystem::Current().CollectElements()) {
    if (e.color.a <= 0.0f) continue;
    nlohmann::json element = {{"name", e.graphic->GetSceneObject().GetName()},
                              {"clicks", e.takesClicks},
                              {"left", cssX(e.screenRect.x)},
                              {"right", cssX(e.screenRect.x + e.screenRect.width)},
                              {"top", cssY(e.screenRect.y + e.screenRect.height)},
                              {"bottom", cssY(e.screenRect.y)}};
    if (const auto* text = dynamic_cast<const engine::Text*>(e.graphic))
      element["text"] = text->GetText();
    view["elements"].push_back(std::move(element));
  }
  app::PlayerView player(*engine_);
  player.Refresh(engine_->GetSystem<app::SceneLoadCounter>().Loads());
  for (const app::SeenTarget& target : player.ShootableTargets())
    view["targets"].push_back({{"name", target.owner != nullptr ? target.owner->GetName() : ""},
                               {"enemy", target.enemy},
                               {"x", cssX(target.screenPoint.x)},
                               {"y", cssY(target.screenPoint.y)}});
  // The lines drawn in the world (a shot's beam), as the main camera shows them.
  if (const engine::Camera* camera = engine::Camera::Main()) {
    std::vector<engine::LineRenderer*> lines;
    const std::function<void(engine::SceneObject&)> collect = [&](engine::SceneObject& object) {
      if (!object.IsActiveInHierarchy()) return;
      for (const auto& c : object.Components())
        if (auto* line = dynamic_cast<engine::LineRenderer*>(c.get());
            line != nullptr && line->IsEnabled())
          lines.push_back(line);
      for (engine::Transform* child : object.GetTransform().Children())
        collect(child->GetSceneObject());
    };
    for (engine::SceneObject* root : engine_->GetActiveScene().GetRootObjects()) collect(*root);
    view["lines"] = nlohmann::json::array();
    for (const engine::LineRenderer* line : lines) {
      nlohmann::json points = nlohmann::json::array();
      for (const engine::Vec3& p : line->GetWorldPositions()) {
        const engine::Vec3 screen = camera->WorldToScreenPoint(p);
        points.push_back({{"x", cssX(screen.x)}, {"y", cssY(screen.y)}, {"depth", screen.z}});
      }
      const engine::Color color = line->GetColor();
      view["lines"].push_back({{"name", line->GetSceneObject().GetName()},
                               {"color", {color.r, color.g, color.b, color.a}},
                               {"points", std::move(points)}});
    }
  }
  view["stepSeconds"] = stepSeconds_;
  view["saves"] = store_->SaveNumber();
  view["failedSaves"] = store_->FailedSaves();
  view["savesFlushed"] = BrowserStorage::Flushed();
  view["storedSave"] = BrowserStorage::StoredSave();
  view["storage"] = BrowserStorage::Available();
  view["taps"] = taps_;
  view["audio"] = sound_->State();
  view["overlay"] = {{"visible", overlay_->Visible()}, {"panels", nlohmann::json::array()}};
  if (overlay_->Visible())
    for (const frontend::DevOverlay::Rect& r : overlay_->Overlay().PanelRects())
      view["overlay"]["panels"].push_back(
          {{"left", r.x}, {"top", r.y}, {"right", r.x + r.width}, {"bottom", r.y + r.height}});
  return view.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace web
