/*
 * Runs an engine without a window of its own: the constructor loads the main scene at once, and
 * each Step then advances the game by a given time or by the fixed frame time.
 */
#include "app/headless_runner.h"

#include "app/scene_load_counter.h"
#include "engine/assets/asset_library.h"

namespace app {

HeadlessRunner::HeadlessRunner(const std::filesystem::path& mainScene)
    : engine_(std::make_unique<engine::Engine>()) {
  // Made before the first load so that it counts it.
  engine_->GetSystem<SceneLoadCounter>();
  const int index = engine_->AddSceneSource(
      engine::AssetLibrary::FileSceneSource(mainScene.stem().string(), mainScene));
  engine_->LoadSceneNow(index);
}

HeadlessRunner::~HeadlessRunner() = default;

void HeadlessRunner::Step() {
  Step(kFrameSeconds);
}

void HeadlessRunner::Step(float dt) {
  engine_->Step(dt);
}

int HeadlessRunner::SceneLoads() const {
  // Relies on the constructor having made the counter; the result is used without a null test.
  return engine_->FindSystem<SceneLoadCounter>()->Loads();
}

}  // namespace app
