// UI costs: a tap dispatched over a canvas of many elements, and the per-frame layout pass.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "app/validation/register_all_types.h"
#include "engine/core/rect_transform.h"
#include "engine/runtime/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"

namespace {

// Creates the child detached, hands it to the parent and places it. With anchors and pivot all at
// (0, 0), x and y are the offset of the child's own (0, 0) corner from the parent's, and sizeDelta
// is its plain size.
engine::SceneObject& Child(engine::SceneObject& parent, const std::string& name, float x, float y,
                           float w, float h) {
  engine::SceneObject& o =
      parent.GetTransform().AdoptChild(engine::SceneObject::CreateDetached(name, true));
  // The cast to a reference throws std::bad_cast if the object has no RectTransform, so the `true`
  // passed at creation must keep asking for one.
  auto& t = dynamic_cast<engine::RectTransform&>(o.GetTransform());
  t.anchorMin = t.anchorMax = t.pivot = {0, 0};
  t.anchoredPosition = {x, y};
  t.sizeDelta = {w, h};
  return o;
}

// `count` buttons in panels of ten (each panel with a group), spread over a 1080 x 1920 screen.
engine::SceneObject& BuildButtons(engine::Engine& engine, int64_t count) {
  engine::Canvas::SetScreenSize({1080, 1920});
  engine::SceneObject& canvas = engine.CreateObject("canvas", true);
  canvas.AddComponent<engine::Canvas>();
  engine::SceneObject* panel = nullptr;
  for (int64_t i = 0; i < count; ++i) {
    // Starts a panel at i = 0, 10, 20 and so on, so `panel` is set before the first button needs
    // it. A count of 25 gives three panels, the last with five buttons.
    if (i % 10 == 0) {
      panel = &Child(canvas, "panel", 0, 0, 1080, 1920);
      panel->AddComponent<engine::CanvasGroup>();
    }
    const auto f = static_cast<float>(i);
    // Scatters the buttons without random numbers, so each run builds the same screen. Button 30
    // lands at x = 1110 mod 1000 = 110 and y = 1590. The limits 1000 and 1800 keep an 80 x 80
    // button inside 1080 x 1920.
    engine::SceneObject& b = Child(*panel, "button", std::fmod(f * 37.0f, 1000.0f),
                                   std::fmod(f * 53.0f, 1800.0f), 80, 80);
    b.AddComponent<engine::Image>();
    b.AddComponent<engine::Button>();
  }
  return canvas;
}

void BM_TapDispatch(benchmark::State& state) {
  app::RegisterAllTypes();
  engine::Engine engine;
  BuildButtons(engine, state.range(0));
  engine::EventSystem& events = engine::EventSystem::Current();
  float x = 0;
  for (auto _ : state) {
    // Moves each tap 97 to the right and wraps at the screen width: 97, 194, up to 1067, then 84.
    // Successive taps thus fall on different places along the line y = 960.
    x = std::fmod(x + 97.0f, 1080.0f);
    benchmark::DoNotOptimize(events.DispatchTap({x, 960}));
  }
  // Time of one tap divided by the number of buttons; the panels and the canvas are not counted as
  // elements.
  state.counters["per_element"] = benchmark::Counter(
      static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TapDispatch)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_LayoutPass(benchmark::State& state) {
  app::RegisterAllTypes();
  engine::Engine engine;
  engine::Canvas::SetScreenSize({1080, 1920});
  engine::SceneObject& canvas = engine.CreateObject("canvas", true);
  canvas.AddComponent<engine::Canvas>();
  const int64_t rows = state.range(0);
  for (int64_t r = 0; r < rows; ++r) {
    // Rows are 90 high and 100 apart, so 19 of them reach up to 1890 and fit the screen. Row 19
    // goes back to y = 0 and lies over row 0.
    engine::SceneObject& row = Child(canvas, "row", 0, static_cast<float>(r % 19) * 100, 1080, 90);
    auto& group = row.AddComponent<engine::HorizontalLayoutGroup>();
    group.spacing = 4;
    group.childControlWidth = group.childForceExpandWidth = true;
    for (int i = 0; i < 8; ++i) Child(row, "icon", 0, 0, 40, 40).AddComponent<engine::Image>();
  }
  // Calls the layout directly instead of stepping the engine, so the rest of a frame is not part
  // of the time.
  for (auto _ : state) engine::Canvas::ForceUpdateCanvases();
  state.counters["per_row"] =
      benchmark::Counter(static_cast<double>(rows) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LayoutPass)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
