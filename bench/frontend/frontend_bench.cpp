// Front-end frame costs on Mesa's software renderer (llvmpipe) for the front-end test scene:
//   - Window: one frame of the real window at 1280x720 (events, engine step, frame data, GL
//     drawing, swap), on the display in DISPLAY or on a private Xvfb;
//   - Render: one frame of `sightline render` (engine step, frame data, offscreen drawing and
//     reading the pixels back), and the same with the PNG written;
//   - BuildFrame: the frame data alone, without GL;
//   - DemoWindowFrame / DemoRenderFrame: the same two frames on the demo game's first level,
//     played by the autoplay bot from 7 s of game time on (the first fight at the quay), the
//     window also at 1080x1920 with sky, shadows, fog and multisampling; the render frame also
//     without multisampling and without shadows, to show what each costs;
//   - DemoLiveReload: from the write of a changed level file (a copy of the demo content) to
//     the end of the first window frame after the live reload: the change seen, the file
//     validated, the scene loaded again and drawn.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "app/bot/autoplay_bot.h"
#include "app/session/game_start.h"
#include "app/session/live_reload.h"
#include "app/session/main_scene.h"
#include "app/session/message_log_sink.h"
#include "app/session/scene_load_counter.h"
#include "app/validation/content_validation.h"
#include "app/validation/register_all_types.h"
#include "engine/assets/asset_library.h"
#include "engine/ui/screen_size.h"
#include "frontend/frame_builder.h"
#include "frontend/frame_capture.h"
#include "frontend/gl_renderer.h"
#include "frontend/offscreen_context.h"
#include "frontend/play_session.h"
#include "frontend/window.h"
#include "frontend/xvfb_server.h"
#include "game/level_flow/game_level.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::string ScenePath() {
  return std::string(SIGHTLINE_SOURCE_DIR) + "/tests/frontend/scenes/test_scene.json";
}

struct SceneEngine {
  SceneEngine() {
    app::RegisterAllTypes();
    engine.GetSystem<engine::AssetLibrary>().LoadSceneFile(ScenePath(), engine.GetActiveScene());
  }
  engine::Engine engine;
  frontend::FontLibrary fonts;
  frontend::SpriteLibrary sprites;
};

// A window of state.range(0) x state.range(1) pixels without vsync, on the display or on a
// private Xvfb server kept in `xvfb`; null (and the benchmark skipped) when none opens.
std::unique_ptr<frontend::Window> OpenBenchWindow(benchmark::State& state,
                                                  std::unique_ptr<frontend::XvfbServer>& xvfb) {
  std::string error;
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    xvfb = frontend::XvfbServer::Start(1920, 1080, error);
    if (xvfb == nullptr) {
      state.SkipWithError(("no display and no Xvfb: " + error).c_str());
      return nullptr;
    }
  }
  frontend::WindowOptions options;
  options.width = static_cast<int>(state.range(0));
  options.height = static_cast<int>(state.range(1));
  options.vsync = false;
  std::unique_ptr<frontend::Window> window = frontend::Window::Open(options, error);
  if (window == nullptr) state.SkipWithError(error.c_str());
  return window;
}

// An offscreen context of `width` x `height`; null (and the benchmark skipped) when none opens.
std::unique_ptr<frontend::OffscreenContext> OpenBenchContext(benchmark::State& state, int width,
                                                             int height) {
  std::string error;
  std::unique_ptr<frontend::OffscreenContext> gl =
      frontend::OffscreenContext::Create(width, height, error);
  if (gl == nullptr) state.SkipWithError(error.c_str());
  return gl;
}

void BM_WindowFrame(benchmark::State& state) {
  std::unique_ptr<frontend::XvfbServer> xvfb;
  {
    std::unique_ptr<frontend::Window> window = OpenBenchWindow(state, xvfb);
    if (window == nullptr) return;
    SceneEngine scene;
    frontend::PlaySession session(scene.engine, *window, scene.fonts, scene.sprites);
    session.Frame(kFrame);
    state.SetLabel(frontend::GlRenderer::RendererName());
    for (auto _ : state) {
      session.HandleEvents();
      session.Frame(kFrame);
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  }
}
BENCHMARK(BM_WindowFrame)->Args({1280, 720})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const bool png = state.range(2) != 0;
  std::unique_ptr<frontend::OffscreenContext> gl = OpenBenchContext(state, width, height);
  if (gl == nullptr) return;
  SceneEngine scene;
  frontend::FrameBuilder builder(scene.fonts, scene.sprites);
  frontend::GlRenderer renderer(scene.fonts, scene.sprites);
  auto& capture = scene.engine.GetSystem<frontend::FrameCapture>();
  capture.Arm(builder, width, height);
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "sightline_bench_frame.png";
  state.SetLabel(frontend::GlRenderer::RendererName());
  for (auto _ : state) {
    engine::ApplyScreenSize(scene.engine, width, height);
    scene.engine.Step(kFrame);
    renderer.Draw(capture.Frame());
    frontend::PixelImage picture = renderer.ReadPixels(width, height);
    if (png) picture.WritePng(file);
    benchmark::DoNotOptimize(picture.Data());
  }
  capture.Disarm();
  std::filesystem::remove(file);
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderFrame)
    ->ArgNames({"w", "h", "png"})
    ->Args({1280, 720, 0})
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_BuildFrame(benchmark::State& state) {
  SceneEngine scene;
  frontend::FrameBuilder builder(scene.fonts, scene.sprites);
  engine::ApplyScreenSize(scene.engine, 1280, 720);
  scene.engine.Step(kFrame);
  for (auto _ : state) {
    frontend::FrameData frame = builder.Build(scene.engine, 1280, 720);
    benchmark::DoNotOptimize(frame.ui.data());
  }
}
BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMicrosecond);

// The demo game with the bot playing (consent given).
struct DemoGame {
  explicit DemoGame(const std::filesystem::path& content =
                        std::filesystem::path(SIGHTLINE_SOURCE_DIR) / "content")
      : sprites(content) {
    app::RegisterAllTypes();
    app::UseContentFolder(content);
    app::StartGame(engine, app::MainSceneFile(content), 1);
    app::AutoplayBot::Settings settings;
    settings.consent = true;
    bot = std::make_unique<app::AutoplayBot>(engine, settings);
  }
  void Look() { bot->Look(engine.GetSystem<app::SceneLoadCounter>().Loads()); }
  // Plays headless (nothing drawn) for `seconds` of game time; false when no level is playing
  // then.
  bool PlayInto(double seconds) {
    while (engine.GetClock().realTime < seconds) {
      Look();
      engine.Step(kFrame);
    }
    return !engine.GetActiveScene().FindComponents<GameLevel>().empty();
  }
  // The game's information lines would drown the figures.
  app::MessageLogSink messages{std::cerr, engine::LogLevel::Warning};
  engine::Engine engine;
  std::unique_ptr<app::AutoplayBot> bot;
  frontend::FontLibrary fonts;
  frontend::SpriteLibrary sprites;
};

void BM_DemoWindowFrame(benchmark::State& state) {
  std::unique_ptr<frontend::XvfbServer> xvfb;
  std::unique_ptr<frontend::Window> window = OpenBenchWindow(state, xvfb);
  if (window == nullptr) return;
  {
    DemoGame game;
    if (!game.PlayInto(7.0)) {
      state.SkipWithError("the first level did not start");
      return;
    }
    frontend::PlaySession session(game.engine, *window, game.fonts, game.sprites);
    session.Frame(kFrame);
    state.SetLabel(frontend::GlRenderer::RendererName());
    for (auto _ : state) {
      session.HandleEvents();
      game.Look();
      session.Frame(kFrame);
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["meshes"] = static_cast<double>(session.LastFrame().opaque.size() +
                                                   session.LastFrame().transparent.size());
  }
}
BENCHMARK(BM_DemoWindowFrame)
    ->Args({1280, 720})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Arguments: the picture's size, then the renderer's samples per pixel and shadow map size.
void BM_DemoRenderFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  frontend::RendererSettings settings;
  settings.samples = static_cast<int>(state.range(2));
  settings.shadowMapSize = static_cast<int>(state.range(3));
  std::unique_ptr<frontend::OffscreenContext> gl = OpenBenchContext(state, width, height);
  if (gl == nullptr) return;
  DemoGame game;
  if (!game.PlayInto(7.0)) {
    state.SkipWithError("the first level did not start");
    return;
  }
  frontend::FrameBuilder builder(game.fonts, game.sprites);
  frontend::GlRenderer renderer(game.fonts, game.sprites, settings);
  auto& capture = game.engine.GetSystem<frontend::FrameCapture>();
  capture.Arm(builder, width, height);
  state.SetLabel(frontend::GlRenderer::RendererName());
  for (auto _ : state) {
    game.Look();
    engine::ApplyScreenSize(game.engine, width, height);
    game.engine.Step(kFrame);
    renderer.Draw(capture.Frame());
    frontend::PixelImage picture = renderer.ReadPixels(width, height);
    benchmark::DoNotOptimize(picture.Data());
  }
  capture.Disarm();
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DemoRenderFrame)
    ->ArgNames({"w", "h", "samples", "shadow"})
    ->Args({540, 960, 4, 2048})
    ->Args({1080, 1920, 4, 2048})
    ->Args({1080, 1920, 0, 2048})
    ->Args({1080, 1920, 2, 2048})
    ->Args({1080, 1920, 2, 1024})
    ->Args({1080, 1920, 4, 1024})
    ->Args({1080, 1920, 0, 1024})
    ->Args({1080, 1920, 4, 0})
    ->Args({1080, 1920, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_DemoLiveReload(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path copy =
      fs::temp_directory_path() / ("sightline_reload_" + std::to_string(::getpid()));
  fs::remove_all(copy);
  fs::create_directories(copy);
  fs::copy(fs::path(SIGHTLINE_SOURCE_DIR) / "content", copy / "content",
           fs::copy_options::recursive);
  const fs::path content = copy / "content";
  const fs::path level = content / "levels" / "harbour" / "1_quay.json";
  std::string text;
  {
    std::ifstream in(level);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::unique_ptr<frontend::XvfbServer> xvfb;
  std::unique_ptr<frontend::Window> window = OpenBenchWindow(state, xvfb);
  if (window != nullptr) {
    DemoGame game(content);
    if (game.PlayInto(7.0)) {
      frontend::PlaySession session(game.engine, *window, game.fonts, game.sprites);
      app::LiveReload reload(game.engine, content);
      session.Frame(kFrame);
      state.SetLabel(frontend::GlRenderer::RendererName());
      bool grey = true;
      for (auto _ : state) {
        // The ground's colour, one way and back: a change a designer makes while looking.
        grey = !grey;
        std::string changed = text;
        const std::string from = "#8A8F94";
        if (!grey) changed.replace(changed.find(from), from.size(), "#9A7F64");
        std::ofstream(level, std::ios::trunc) << changed;
        std::optional<app::LiveReload::Outcome> outcome;
        while (!outcome) outcome = reload.Poll();
        if (!outcome->reloaded) {
          state.SkipWithError("the changed level did not reload");
          break;
        }
        session.Frame(kFrame);
      }
    } else {
      state.SkipWithError("the first level did not start");
    }
  }
  fs::remove_all(copy);
}
BENCHMARK(BM_DemoLiveReload)
    ->Args({540, 960})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
