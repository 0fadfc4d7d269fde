#pragma once
// GameLoopTest: an engine test for the game loop. It registers the test types, starts from an
// empty container, records analytics and counts the social platform's initialisations, keeps
// the save store in memory (a test may install another before loading), loads scene files as
// build scenes (so that the loop's reload works), keeps what the game's composition root of
// every loaded scene made, and taps through the UI event system.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/services/offline_social_platform.h"
#include "engine/services/recording_analytics_service.h"
#include "engine/storage/key_value_store.h"
#include "game/injection/injector_setup.h"
#include "game/level_flow/game_loader.h"
#include "tests/game/level_flow/game_loop_test_types.h"
#include "tests/support/engine_test.h"

namespace game_loop_test {

class GameLoopTest : public testing_support::EngineTest {
 protected:
  /// What the composition root of one loaded scene made.
  struct Build {
    std::shared_ptr<Velmora::Player::Player> player;
    std::shared_ptr<AbilitiesHolder> abilities;
    std::shared_ptr<Velmora::Leveling::ProgressHolder> progress;
    std::shared_ptr<Velmora::CurrencyHolder::CurrencyHolder> wallet;
    std::shared_ptr<Velmora::Leveling::LevelLoader<GameLevel>> loader;
    std::shared_ptr<LevelCompletionHandler> handler;
  };

  GameLoopTest();
  ~GameLoopTest() override;

  static std::filesystem::path Content(const std::string& file);
  /// Installs `store` as the platform's key-value store.
  void UseStore(std::shared_ptr<engine::KeyValueStore> store);
  /// Puts a save document into the store (not saved to permanent storage).
  void StoreDocument(const nlohmann::json& document);
  /// The save document the store holds now ("{}" when none).
  nlohmann::json Document() const;

  /// Adds the file as a build scene and loads it now (scene pass included).
  void LoadMainScene(const std::filesystem::path& file);

  /// The component T on the active scene's first object named `name`.
  template <class T>
  T& Find(const std::string& name) {
    engine::SceneObject* object = ActiveScene().FindObject(name);
    if (object == nullptr) throw std::runtime_error("no object " + name);
    T* component = object->GetComponent<T>();
    if (component == nullptr) throw std::runtime_error("no such component on " + name);
    return *component;
  }
  GameLoader& Loop() { return Find<GameLoader>("GameLoop"); }
  /// Every scene load's build, in order, and the last one.
  const std::vector<Build>& Builds() const { return builds_; }
  const Build& LastBuild() const { return builds_.back(); }

  /// Queues a tap at the centre of the object's rectangle and runs one frame.
  void TapOn(const std::string& object);

  std::shared_ptr<engine::RecordingAnalyticsService> analytics =
      std::make_shared<engine::RecordingAnalyticsService>();
  std::shared_ptr<engine::OfflineSocialPlatform> social =
      std::make_shared<engine::OfflineSocialPlatform>();
  std::shared_ptr<engine::KeyValueStore> store;

 private:
  std::vector<Build> builds_;
};

}  // namespace game_loop_test
