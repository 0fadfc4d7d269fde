// The game loop's scene reload, as a won or lost level ends: the frame in which the reload is
// asked unloads the scene and loads the main scene file again (about 300 objects: the camera
// rig, the player's character with a skeleton, the lobby, the UI's screens and HUD, and the set
// around them), whose composition root builds the save sections and binds the scene's pieces
// before the scene pass injects it; the next frame is the new scene's first, at whose end the
// game loop spawns the level template the progress selects (about 1,000 objects: ten sections of
// set pieces, props, markers and a spline run each, with their steps injecting themselves),
// shows the tutorial screen and calls the start hooks; the frame after that is the first whose
// physics step sees the level's colliders, and it rebuilds the broadphase trees once after so
// many insertions. One iteration is these three frames.
//
// With colliders:1 every set piece carries a box collider (about 1,140 static colliders in
// all); with colliders:0 only the props do (50), which shows what the physics world's share is.
// The files are generated into a temporary folder; the main scene is read and parsed again at
// every reload, as the game does, while the level template is parsed once per engine.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/validation/register_all_types.h"
#include "engine/assets/asset_library.h"
#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"
#include "engine/runtime/engine.h"
#include "game/injection/base_injector_setup.h"
#include "game/injection/injector.h"
#include "game/level_flow/game_loader.h"
#include "game/level_flow/level_loader.h"
#include "game/level_flow/levels.h"
#include "game/player_data/abilities_holder.h"
#include "game/player_data/player.h"
#include "game/ui/currency_view.h"
#include "game/ui/hide_hud_on_tutor_complete.h"
#include "game/ui/show_hud_on_level_end.h"
#include "game/ui/show_hud_on_level_start.h"
#include "game/weapons/tap_to_shoot_handler.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// What the game's composition root binds for the pieces of this scene, in its order.
class ReloadRoot : public kantrel::BaseInjectorSetup {
 public:
  engine::Ref<Velmora::Leveling::Levels> levels;

 protected:
  void BuildSetup() override {
    using kantrel::Injector;
    auto player = std::make_shared<Velmora::Player::Player>();
    Injector::Bind<Velmora::Player::Player>(player);
    auto abilities = std::make_shared<AbilitiesHolder>();
    abilities->AddSkill(Weapon::Ammo::WeaponAbility::Default);
    abilities->SetCurrentSkill(Weapon::Ammo::WeaponAbility::Default);
    Injector::Bind<AbilitiesHolder>(abilities);
    auto progress = std::make_shared<Velmora::Leveling::ProgressHolder>(0, levels->TotalCount());
    Injector::Bind<Velmora::Leveling::ProgressHolder>(progress);
    auto wallet = std::make_shared<Velmora::CurrencyHolder::CurrencyHolder>();
    Injector::Bind<Velmora::CurrencyHolder::CurrencyHolder>(wallet);
    player->AddHolders({progress, wallet, abilities});
    Injector::Bind<Ui::LevelWinScreen>(GetInstancedComponents<Ui::LevelWinScreen>().at(0));
    Injector::Bind<Ui::LevelFailScreen>(GetInstancedComponents<Ui::LevelFailScreen>().at(0));
    Framework::UI::CurrencyView* coins =
        GetInstancedComponents<Framework::UI::CurrencyView>().at(0);
    Injector::Bind<Ui::TutorScreen>(GetInstancedComponents<Ui::TutorScreen>().at(0));
    Injector::Bind<TapToShootHandler>(GetInstancedComponents<TapToShootHandler>().at(0));
    Injector::Bind<Weapon::GenericWeapon>(GetInstancedComponents<Weapon::GenericWeapon>().at(0));
    GameLoader& loop = *GetInstancedComponents<GameLoader>().at(0);
    using namespace CurrencyViewHideShow;
    loop.LevelStartHandlers.push_back(std::make_shared<ShowHudOnLevelStart>(coins));
    loop.LevelTutorCompleteHandlers.push_back(std::make_shared<HideHudOnTutorComplete>(coins));
    loop.LevelEndHandlers.push_back(std::make_shared<ShowHudOnLevelEnd>(coins));
    Injector::Bind<PlayerCharacter>(GetInstancedComponents<PlayerCharacter>().at(0));
    Injector::Bind<Velmora::Leveling::LevelLoader<GameLevel>>(
        std::make_shared<Velmora::Leveling::LevelLoader<GameLevel>>(levels, progress));
    Injector::Bind<Lobby>(GetInstancedComponents<Lobby>().at(0));
    Injector::Bind<LevelCompletionHandler>(std::make_shared<LevelCompletionHandler>());
    Injector::Bind<CamController>(GetInstancedComponents<CamController>().at(0));
  }
};

void Register() {
  static std::once_flag once;
  std::call_once(once, [] {
    app::RegisterAllTypes();
    auto& registry = engine::TypeRegistry::Global();
    registry.SetModule("Bench.GameLoop");
    registry.Component<ReloadRoot>("Bench.ReloadRoot")
        .Base<kantrel::BaseInjectorSetup>()
        .Field("levels", &ReloadRoot::levels);
  });
}

std::string N(int i) {
  return std::to_string(i);
}

// A static set piece: a box drawn and (with `collider`) collided with.
std::string SetPiece(const std::string& name, float x, float z, bool collider) {
  return R"({"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(x) +
         ", 0, " + std::to_string(z) + R"(]},
     "components": [{"type": "Engine.MeshRenderer", "fields": {"shape": "Cube", "size": [1, 2, 1],
                       "materials": ["Standard"]}})" +
         (collider ? R"(, {"type": "Engine.BoxCollider", "fields": {"size": [1, 2, 1]}})" : "") +
         "]}";
}

// About 300 objects: 41 for the game's rig and UI, 260 set pieces.
std::string MainSceneText(bool colliders) {
  std::string bones;
  for (int i = 0; i < 20; ++i)
    bones += R"(, {"name": "Bone)" + N(i) + R"(", "transform": {"position": [0, 0.08, 0]}})";
  std::string set;
  for (int i = 0; i < 260; ++i)
    set += ", " + SetPiece("Set" + N(i), (i % 20) * 3.0f - 100.0f, i / 20 * 3.0f, colliders);
  return R"({"name": "Main", "objects": [
    {"name": "Injection", "components": [{"type": "kantrel.InjectionRunner",
       "fields": {"assemblyNames": ["Bench.GameLoop", "Velmora.Leveling", "Framework.UI"]}}]},
    {"name": "Composition", "components": [{"type": "Bench.ReloadRoot",
       "fields": {"levels": {"ref": "catalogue"}}}]},
    {"name": "Catalogue", "components": [{"type": "Velmora.Leveling.Levels", "id": "catalogue",
       "fields": {"biomes": [{"template": "biome.json"}]}}]},
    {"name": "MainCamera", "tag": "MainCamera", "transform": {"position": [0, 2, -6]},
     "components": [{"type": "Engine.Camera", "id": "mainCamera"}]},
    {"name": "DefaultCam", "components": [{"type": "Engine.VirtualCamera", "id": "defaultCam"}]},
    {"name": "DeathCam", "components": [{"type": "Engine.VirtualCamera", "id": "deathCam",
                                         "enabled": false}]},
    {"name": "Cams", "components": [{"type": "CamController", "fields": {
       "current": {"ref": "mainCamera"}, "vcams": [{"ref": "defaultCam"}],
       "deathCam": {"ref": "deathCam"}, "cTargetGroup": {"ref": "lookGroup"}}}]},
    {"name": "LookGroup", "components": [{"type": "Engine.CameraTargetGroup", "id": "lookGroup",
       "fields": {"updateMode": "Manual", "targets": [{"target": null, "weight": 1},
                                                      {"target": null, "weight": 0}]}}]},
    {"name": "TapSurface", "components": [{"type": "TapToShootHandler"}]},
    {"name": "Bullet", "active": false,
     "components": [{"type": "Weapon.Ammo.GenericAmmo", "id": "bullet"}]},
    {"name": "Player", "components": [
       {"type": "Engine.AnimationController", "fields": {"controller": {
          "parameters": [{"name": "Movement", "type": "Int"},
                         {"name": "SlowmoFactor", "type": "Float", "defaultFloat": 1}],
          "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]}}},
       {"type": "Engine.SplineProjector", "id": "projector"},
       {"type": "Engine.SplineFollower", "id": "follower", "fields": {"follow": false}},
       {"type": "PlayerCharacter", "fields": {"weapon": {"ref": "gun"},
          "splineProjector": {"ref": "projector"}, "splineFollower": {"ref": "follower"}}}],
     "children": [{"name": "Gun", "components": [{"type": "Weapon.GenericWeapon", "id": "gun",
                     "fields": {"ammo": {"ref": "bullet"}}}]})" +
         bones + R"(]},
    {"name": "Lobby", "components": [
       {"type": "StepByStepScenario", "id": "lobbyScenario"},
       {"type": "Lobby", "fields": {"lobbyScenario": {"ref": "lobbyScenario"}}}]},
    {"name": "Canvas", "rect": true, "components": [{"type": "Engine.UI.Canvas"}], "children": [
      {"name": "Coins", "rect": true, "active": false, "components": [
         {"type": "Framework.UI.CurrencyView", "fields": {"amount": {"ref": "amount"},
            "a2": {"ref": "shadow"}}}],
       "children": [
         {"name": "Amount", "rect": true, "components": [{"type": "Engine.UI.Text", "id": "amount"}]},
         {"name": "Shadow", "rect": true, "components": [{"type": "Engine.UI.Text", "id": "shadow"}]}]},
      {"name": "TutorScreen", "rect": true, "active": false,
       "components": [{"type": "Engine.UI.Image"}, {"type": "Ui.TutorScreen"}]},
      {"name": "WinScreen", "rect": true, "active": false,
       "components": [{"type": "Engine.UI.Image"}, {"type": "Ui.LevelWinScreen", "fields": {
          "levelText": {"ref": "winLevel"}, "rewardText": {"ref": "winReward"},
          "next": {"ref": "winNext"}}}],
       "children": [
         {"name": "WinLevel", "rect": true, "components": [{"type": "Engine.UI.Text", "id": "winLevel"}]},
         {"name": "WinReward", "rect": true, "components": [{"type": "Engine.UI.Text", "id": "winReward"}]},
         {"name": "WinNext", "rect": true, "components": [{"type": "Engine.UI.Image"},
                                                          {"type": "Engine.UI.Button", "id": "winNext"}]}]},
      {"name": "FailScreen", "rect": true, "active": false,
       "components": [{"type": "Engine.UI.Image"}, {"type": "Ui.LevelFailScreen", "fields": {
          "levelText": {"ref": "failLevel"}, "next": {"ref": "failNext"}}}],
       "children": [
         {"name": "FailLevel", "rect": true, "components": [{"type": "Engine.UI.Text", "id": "failLevel"}]},
         {"name": "FailNext", "rect": true, "components": [{"type": "Engine.UI.Image"},
                                                           {"type": "Engine.UI.Button", "id": "failNext"}]}]}]},
    {"name": "GameLoop", "components": [{"type": "GameLoader"}]})" +
         set + "]}";
}

// About 1,000 objects: the root, its trigger and scenario, and ten sections of 100 objects
// (a spline, its run step, five props, 80 set pieces, 13 markers).
std::string LevelTemplateText(bool colliders) {
  std::string sections;
  std::string steps;
  for (int s = 0; s < 10; ++s) {
    const float z = s * 30.0f;
    std::string children =
        R"({"name": "Path", "components": [{"type": "Engine.Spline", "id": "path)" + N(s) +
        R"(", "fields": {"points": [[0, 0, )" + std::to_string(z) + "], [0, 0, " +
        std::to_string(z + 15) + "], [0, 0, " + std::to_string(z + 30) + R"(]]}}]},
        {"name": "Run", "components": [{"type": "CustomScenarioSteps.PlayerSplineMoveStep",
           "id": "run)" +
        N(s) + R"(", "fields": {"spline": {"ref": "path)" + N(s) + R"("}, "moveSpeed": 6}}]})";
    for (int p = 0; p < 5; ++p)
      children += R"(, {"name": "Prop)" + N(p) + R"(", "transform": {"position": [2, 0, )" +
                  std::to_string(z + p * 5) + R"(]}, "components": [{"type": "BaseProp"},
          {"type": "Engine.BoxCollider"}, {"type": "Engine.MeshRenderer", "fields": {"materials": ["Standard"]}}]})";
    for (int i = 0; i < 80; ++i)
      children +=
          ", " + SetPiece("Piece" + N(i), (i % 8) * 2.0f - 20.0f, z + (i / 8) * 3.0f, colliders);
    for (int m = 0; m < 13; ++m)
      children += R"(, {"name": "Marker)" + N(m) + R"(", "transform": {"position": [0, 0, )" +
                  std::to_string(z + m) + "]}}";
    if (s > 0) {
      sections += ",";
      steps += ",";
    }
    sections += R"({"name": "Section)" + N(s) + R"(", "children": [)" + children + "]}";
    steps += R"({"ref": "run)" + N(s) + R"("})";
  }
  return R"({"object": {"name": "Level", "components": [{"type": "GameLevel",
      "fields": {"Name": "Bench", "startTrigger": {"ref": "start"}}}],
    "children": [
      {"name": "Start", "components": [{"type": "ScenarioEngine.ScenarioTrigger", "id": "start"}]},
      {"name": "Sequence", "components": [{"type": "StepByStepScenario",
         "fields": {"triggers": [{"ref": "start"}], "steps": [)" +
         steps + R"(]}}]}, )" + sections + "]}}";
}

void Write(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

void BM_SceneReloadIntoLevel(benchmark::State& state) {
  Register();
  kantrel::Injector::ResetForTesting();
  std::string pattern =
      (std::filesystem::temp_directory_path() / "sightline-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::filesystem::path folder = pattern;
  const bool colliders = state.range(0) != 0;
  Write(folder / "main.json", MainSceneText(colliders));
  Write(folder / "biome.json", R"({"object": {"name": "Biome", "components": [
      {"type": "Velmora.Leveling.Biome", "fields": {"levels": [{"template": "level.json"}]}}]}})");
  Write(folder / "level.json", LevelTemplateText(colliders));
  {
    engine::CapturingLogSink log;
    engine::Engine eng;
    const int main =
        eng.AddSceneSource(engine::AssetLibrary::FileSceneSource("Main", folder / "main.json"));
    eng.LoadSceneNow(main);
    eng.StepFrames(3);  // the first level start: caches, the level template parsed
    int objects = 0;
    for (auto _ : state) {
      const auto begin = std::chrono::steady_clock::now();
      eng.LoadScene(eng.GetActiveScene().GetBuildIndex());  // what the loop's close asks for
      eng.Step(kFrame);                                     // ... unloaded and loaded at its end
      eng.Step(kFrame);                                     // first frame: the level spawned
      eng.Step(kFrame);                                     // its colliders' first step
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
      state.SetIterationTime(took.count());
      objects = static_cast<int>(eng.GetActiveScene().AllObjects().size());
    }
    state.counters["objects"] = objects;
    GameLoader* loop = eng.GetActiveScene().FindObject("GameLoop")->GetComponent<GameLoader>();
    if (loop->GetLevelLoader()->CurrentLevel().Get() == nullptr)
      state.SkipWithError("no level was spawned");
    const std::vector<std::string> errors = log.Texts(engine::LogLevel::Error);
    if (!errors.empty()) state.SkipWithError(errors.front().c_str());
  }
  kantrel::Injector::ResetForTesting();
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_SceneReloadIntoLevel)
    ->ArgName("colliders")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
