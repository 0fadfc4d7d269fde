/*
 * Forwards stepping and the load count to one owned engine.
 */
#include "app/session/headless_runner.h"

#include "app/session/game_start.h"
#include "app/session/scene_load_counter.h"

namespace app {

HeadlessRunner::HeadlessRunner(const std::filesystem::path& mainScene, std::uint64_t seed)
    : engine_(std::make_unique<engine::Engine>()) {
  StartGame(*engine_, mainScene, seed);
}

HeadlessRunner::~HeadlessRunner() = default;

void HeadlessRunner::Step() {
  Step(kFrameSeconds);
}

void HeadlessRunner::Step(float dt) {
  engine_->Step(dt);
}

int HeadlessRunner::SceneLoads() const {
  // The counter exists by now: StartGame, run in the constructor, asks the engine for it before
  // the first load.
  return engine_->FindSystem<SceneLoadCounter>()->Loads();
}

}  // namespace app
