// The player's own cost per frame while a spline step runs it along a level's path: its
// animation controller (states switched by "Movement"), the spline follower moving it, the arm
// solver bending the gun arm after the update, the weapon and the step. No cameras or enemies
// are in the scene. With hud:1 the level's HUD is up as well: the canvas with the full-screen
// tap surface and its tap handler, the coin counter (two labels and its punch animation), the
// magazine strip slid in with its eight bullet icons (it watches the weapon's count), the
// settings button, the hidden settings window and the reload button; the UI's layout pass lays
// out the strip's row every frame. Each iteration is one frame of 1/60 s; the median counter is the
// median of the measured frames (printed with an SI prefix: 4u = 4 µs). When the run reaches the
// path's end the player is put back at its start and the step played again (a zero-length
// approach), so the measurement never stands still.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <vector>

#include "app/validation/register_all_types.h"
#include "engine/animation/animation_controller.h"
#include "engine/animation/animation_controller_loader.h"
#include "engine/core/rect_transform.h"
#include "engine/runtime/engine.h"
#include "engine/spline/spline.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/injection/injector.h"
#include "game/level_flow/level_completion_handler.h"
#include "game/player/fast_ik_fabric.h"
#include "game/player/player_character.h"
#include "game/player_data/currency_holder.h"
#include "game/scenario/player_spline_move_step.h"
#include "game/ui/currency_view.h"
#include "game/ui/open_settings_button.h"
#include "game/ui/reload_game_button.h"
#include "game/ui/settings_window.h"
#include "game/ui/weapon_bullet_indicator.h"
#include "game/ui/weapon_mag_indicator.h"
#include "game/weapons/generic_ammo.h"
#include "game/weapons/generic_weapon.h"
#include "game/weapons/tap_to_shoot_handler.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

const char* kController = R"({"parameters": [
    {"name": "Movement", "type": "Int"}, {"name": "SlowmoFactor", "type": "Float",
                                          "defaultFloat": 1}],
    "layers": [{"name": "Base", "defaultState": "Idle", "states": [
      {"name": "Idle", "clip": "Idle", "transitions": [
        {"to": "Sprint", "conditions": [{"parameter": "Movement", "mode": "Equals", "threshold": 3}]},
        {"to": "Walk", "conditions": [{"parameter": "Movement", "mode": "Equals", "threshold": 1}]}]},
      {"name": "Walk", "clip": "Walk", "transitions": [
        {"to": "Idle", "conditions": [{"parameter": "Movement", "mode": "Equals", "threshold": 0}]},
        {"to": "Sprint", "conditions": [{"parameter": "Movement", "mode": "Equals", "threshold": 3}]}]},
      {"name": "Sprint", "clip": "Sprint", "transitions": [
        {"to": "Idle", "conditions": [{"parameter": "Movement", "mode": "Equals", "threshold": 0}]},
        {"to": "Walk", "conditions": [{"parameter": "Movement", "mode": "Equals", "threshold": 1}]}]}]}],
    "clips": [{"name": "Idle", "length": 2, "loop": true},
              {"name": "Walk", "length": 1, "loop": true},
              {"name": "Sprint", "length": 0.6, "loop": true}]})";

// A winding 100-point path about 300 units long, like a level's walk through a set.
std::vector<engine::Vec3> WindingPath() {
  std::vector<engine::Vec3> points;
  for (int i = 0; i < 100; ++i) {
    const float t = static_cast<float>(i);
    points.push_back({8.0f * std::sin(t * 0.35f), 1.5f * std::sin(t * 0.9f), 3.0f * t});
  }
  return points;
}

engine::SceneObject& Child(engine::Engine& eng, engine::Transform& parent, const char* name,
                           const engine::Vec3& local) {
  engine::SceneObject& child = eng.CreateObject(name);
  child.GetTransform().SetParent(&parent, false);
  child.GetTransform().SetLocalPosition(local);
  return child;
}

// A UI element under `parent` at a rectangle measured from the parent's bottom-left corner.
engine::SceneObject& Element(engine::Engine& eng, engine::SceneObject& parent, const char* name,
                             float x, float y, float w, float h) {
  engine::SceneObject& o = eng.CreateObject(name, true);
  o.GetTransform().SetParent(&parent.GetTransform(), false);
  auto& rect = static_cast<engine::RectTransform&>(o.GetTransform());
  rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
  rect.anchoredPosition = {x, y};
  rect.sizeDelta = {w, h};
  return o;
}

/// What the HUD holds on to for the length of the run.
struct Hud {
  std::shared_ptr<Velmora::CurrencyHolder::CurrencyHolder> wallet;
  std::unique_ptr<engine::SceneObject> iconTemplate;
  Ui::WeaponBulletIndicator::WeaponMagIndicator* strip = nullptr;
};

// The level's HUD, shown as the level flow shows it, its pieces given their collaborators as the
// container gives them.
Hud BuildHud(engine::Engine& eng, Weapon::GenericWeapon& weapon) {
  Hud hud;
  engine::Canvas::SetScreenSize({1080, 1920});
  engine::SceneObject& canvas = eng.CreateObject("Canvas", true);
  canvas.AddComponent<engine::Canvas>();

  engine::SceneObject& surface = Element(eng, canvas, "TapSurface", 0, 0, 1080, 1920);
  surface.AddComponent<engine::Image>();
  auto& tap = surface.AddComponent<TapToShootHandler>();
  weapon.Inject(&tap);

  hud.wallet = std::make_shared<Velmora::CurrencyHolder::CurrencyHolder>();
  engine::SceneObject& coins = Element(eng, canvas, "Coins", 20, 1840, 200, 60);
  coins.SetActive(false);
  auto& view = coins.AddComponent<Framework::UI::CurrencyView>();
  view.amount = &Element(eng, coins, "Amount", 0, 0, 200, 60).AddComponent<engine::Text>();
  view.a2 = &Element(eng, coins, "Shadow", 2, -2, 200, 60).AddComponent<engine::Text>();
  auto& punch = coins.AddComponent<engine::tween::TweenAnimation>();
  punch.endValue = {1.2f, 1.2f, 1};
  punch.duration = 0.1f;
  punch.autoPlay = false;
  view.tween = &punch;
  view.Inject(hud.wallet);
  coins.SetActive(true);

  engine::SceneObject& strip = Element(eng, canvas, "Strip", -125, 1700, 100, 100);
  strip.SetActive(false);
  hud.strip = &strip.AddComponent<Ui::WeaponBulletIndicator::WeaponMagIndicator>();
  engine::SceneObject& row = Element(eng, strip, "Row", 0, 0, 400, 40);
  row.AddComponent<engine::HorizontalLayoutGroup>().spacing = 4;
  hud.strip->root = &static_cast<engine::RectTransform&>(row.GetTransform());
  hud.strip->counter = &Element(eng, strip, "Counter", 0, 50, 100, 40).AddComponent<engine::Text>();
  hud.iconTemplate = engine::SceneObject::CreateDetached("Icon", true);
  auto& icon = hud.iconTemplate->AddComponent<Ui::WeaponBulletIndicator::WeaponBulletIndicator>();
  icon.indicator = &hud.iconTemplate->AddComponent<engine::Image>();
  hud.strip->bulletTemplate = &icon;
  strip.SetActive(true);
  hud.strip->Inject(&weapon, &tap);
  hud.strip->OnStateChanged(true);  // shooting on: slides in with a full row

  engine::SceneObject& settings = Element(eng, canvas, "Settings", 0, 0, 1080, 1920);
  settings.AddComponent<engine::Image>();
  auto& window = settings.AddComponent<Framework::UI::SettingsWindow>();  // hides at wake-up
  engine::SceneObject& gear = Element(eng, canvas, "Gear", 930, 1770, 150, 150);
  gear.AddComponent<engine::Image>();
  gear.AddComponent<engine::Button>();
  gear.AddComponent<Framework::UI::OpenSettingsButton>().Inject(&window);
  engine::SceneObject& reload = Element(eng, canvas, "Reload", 760, 1770, 150, 150);
  reload.AddComponent<engine::Image>();
  reload.AddComponent<engine::Button>();
  reload.AddComponent<Framework::UI::ReloadGameButton>();
  return hud;
}

void BM_PlayerRunningSpline(benchmark::State& state) {
  static std::once_flag once;
  std::call_once(once, [] { app::RegisterAllTypes(); });
  kantrel::Injector::ResetForTesting();
  {
    engine::Engine eng;
    auto& path = eng.CreateObject("Path").AddComponent<engine::Spline>();
    path.SetPoints(WindingPath());
    const engine::Vec3 start = path.EvaluatePosition(0.0f);

    auto ammoTemplate = engine::SceneObject::CreateDetached("Bullet");
    auto& ammo = ammoTemplate->AddComponent<Weapon::Ammo::GenericAmmo>();

    engine::SceneObject& object = eng.CreateObject("Player");
    object.SetActive(false);
    object.GetTransform().SetPosition(start);
    object.AddComponent<engine::AnimationController>().SetController(
        engine::ParseAnimationController(kController, "player.json"));
    auto& projector = object.AddComponent<engine::SplineProjector>();
    auto& follower = object.AddComponent<engine::SplineFollower>();
    follower.follow = false;
    engine::SceneObject& gun = Child(eng, object.GetTransform(), "Gun", {0.3f, 1.2f, 0.5f});
    auto& weapon = gun.AddComponent<Weapon::GenericWeapon>();
    weapon.ammo = &ammo;
    weapon.nozzle = &gun.GetTransform();
    auto& player = object.AddComponent<PlayerCharacter>();
    player.weapon = &weapon;
    player.splineProjector = &projector;
    player.splineFollower = &follower;
    engine::SceneObject& upper = Child(eng, object.GetTransform(), "Upper", {0.3f, 1.4f, 0});
    engine::SceneObject& fore = Child(eng, upper.GetTransform(), "Fore", {0, 0, 0.3f});
    engine::SceneObject& hand = Child(eng, fore.GetTransform(), "Hand", {0, 0, 0.3f});
    auto& solver = hand.AddComponent<FastIKFabric>();
    solver.referenceForward = &object.GetTransform();
    player.ikSolver = &solver;
    object.SetActive(true);
    engine::SceneObject& aim = eng.CreateObject("Aim");
    solver.SetTarget(&aim.GetTransform());

    kantrel::Injector::Bind<PlayerCharacter>(&player);
    kantrel::Injector::Bind<LevelCompletionHandler>(std::make_shared<LevelCompletionHandler>());
    auto& step = eng.CreateObject("Run").AddComponent<CustomScenarioSteps::PlayerSplineMoveStep>();
    step.spline = &path;
    step.moveSpeed = 6.0f;
    std::function<void()> again = [&] {
      player.GetTransform().SetPosition(start);
      step.Play(again);
    };
    step.Play(again);
    Hud hud;
    if (state.range(0) != 0) hud = BuildHud(eng, weapon);
    eng.StepFrames(120);  // first frames, the approach, the controller in its run state, the
                          // strip's slide

    std::vector<double> frames;
    frames.reserve(1 << 20);
    for (auto _ : state) {
      const auto begin = std::chrono::steady_clock::now();
      eng.Step(kFrame);
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
      state.SetIterationTime(took.count());
      if (frames.size() < frames.capacity()) frames.push_back(took.count());
    }
    if (!follower.follow) state.SkipWithError("the player stopped running");
    if (hud.strip != nullptr && (hud.strip->IsSliding() || hud.strip->Indicators().size() != 8u))
      state.SkipWithError("the magazine strip is not up");
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) state.counters["median"] = frames[frames.size() / 2];
  }
  kantrel::Injector::ResetForTesting();
}
BENCHMARK(BM_PlayerRunningSpline)
    ->ArgName("hud")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
