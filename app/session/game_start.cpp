#include "app/session/game_start.h"

#include "app/session/scene_load_counter.h"
#include "engine/assets/asset_library.h"
#include "engine/runtime/random.h"
#include "engine/ui/canvas.h"
#include "game/analytics/analytics.h"

namespace app {

void StartGame(engine::Engine& engine, const std::filesystem::path& mainScene, std::uint64_t seed) {
  engine::Random::Shared().Seed(seed);
  // The canvas size is process-wide: every game starts on the headless screen, whatever an
  // earlier game in this process was shown on, so that the first scene lays out the same way.
  engine::Canvas::SetScreenSize({1080.0f, 1920.0f});
  // The level timer of the analytics events counts from the start of this game.
  Analytics::ResetStartTime();
  engine.GetSystem<SceneLoadCounter>();
  const int index = engine.AddSceneSource(
      engine::AssetLibrary::FileSceneSource(mainScene.stem().string(), mainScene));
  engine.LoadSceneNow(index);
}

}  // namespace app
