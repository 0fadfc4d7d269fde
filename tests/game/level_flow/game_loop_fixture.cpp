/*
 * Builds and tears down the process-wide state around a game loop test: the injection container,
 * the analytics start time and the engine's services. A recorder system inside the engine watches
 * scene loads and passes each injected composition root to a callback, which copies its shared
 * objects into builds_. Those copies stay readable after a reload has replaced the scene.
 * Documents and the game's own saves meet in one store.
 */
#include "tests/game/level_flow/game_loop_fixture.h"

#include <functional>

#include "engine/assets/asset_library.h"
#include "engine/core/rect_transform.h"
#include "engine/services/services.h"
#include "engine/storage/memory_key_value_store.h"
#include "engine/ui/event_system.h"
#include "game/analytics/analytics.h"
#include "game/injection/injector.h"
#include "game/player_data/player.h"
#include "tests/game/level_flow/held_step.h"

namespace game_loop_test {

namespace {

// Notes, after every scene load, what the composition roots that built in it made.
class BuildRecorder : public engine::EngineSystem {
 public:
  explicit BuildRecorder(engine::Engine&) {}
  std::function<void(const InjectorSetup&)> onBuilt;
  void OnSceneLoaded(engine::Scene& scene) override {
    for (const InjectorSetup* root : scene.FindComponents<InjectorSetup>())
      if (root->IsInjected() && onBuilt) onBuilt(*root);
  }
};

}  // namespace

GameLoopTest::GameLoopTest() {
  level_flow_test::RegisterHeldStep();
  RegisterGameLoopTestTypes();
  kantrel::Injector::ResetForTesting();
  // The callback captures this; it cannot outlive the fixture because the destructor resets the
  // engine that owns the recorder.
  Eng().GetSystem<BuildRecorder>().onBuilt = [this](const InjectorSetup& root) {
    builds_.push_back({root.GetPlayer(), root.GetAbilitiesHolder(), root.GetProgressHolder(),
                       root.GetCurrencyHolder(), root.GetLevelLoader(),
                       root.GetLevelCompletionHandler()});
  };
  Analytics::ResetStartTime();
  engine::Services::SetAnalytics(analytics);
  engine::Services::SetSocial(social);
  // A derived fixture's constructor runs after this one, so a store it installs replaces this
  // default.
  UseStore(std::make_shared<engine::MemoryKeyValueStore>());
}

GameLoopTest::~GameLoopTest() {
  // The engine goes first, so that objects destroyed with it still find the services and the
  // container in place.
  engine_.reset();
  engine::Services::Reset();
  Analytics::ResetStartTime();
  kantrel::Injector::ResetForTesting();
}

std::filesystem::path GameLoopTest::Content(const std::string& file) {
  return std::filesystem::path(testing_support::SourceDir()) / "tests/game/level_flow/content" /
         file;
}

void GameLoopTest::UseStore(std::shared_ptr<engine::KeyValueStore> newStore) {
  store = std::move(newStore);
  engine::Services::SetStore(store);
}

void GameLoopTest::StoreDocument(const nlohmann::json& document) {
  store->SetString(Velmora::Player::Player::kStoreKey, document.dump());
}

nlohmann::json GameLoopTest::Document() const {
  return nlohmann::json::parse(store->GetString(Velmora::Player::Player::kStoreKey, "{}"));
}

void GameLoopTest::LoadMainScene(const std::filesystem::path& file) {
  Eng().LoadSceneNow(
      Eng().AddSceneSource(engine::AssetLibrary::FileSceneSource(file.stem().string(), file)));
}

void GameLoopTest::TapOn(const std::string& object) {
  engine::SceneObject* o = ActiveScene().FindObject(object);
  if (o == nullptr) throw std::runtime_error("no object " + object);
  auto* rect = dynamic_cast<engine::RectTransform*>(&o->GetTransform());
  if (rect == nullptr) throw std::runtime_error(object + " is no UI element");
  // The tap is only queued here; the frame below delivers it, so callers see its effects on
  // return.
  engine::EventSystem::Current().QueueTap(rect->GetScreenRect().Center());
  Frames(1);
}

}  // namespace game_loop_test
