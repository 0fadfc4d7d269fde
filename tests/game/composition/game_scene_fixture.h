#pragma once
// GameSceneTest: an engine test around the game scene under content/ (the main scene with every
// piece the composition root takes, and a catalogue of two level templates). It starts from an
// empty container, keeps the save store in memory, records analytics, gives fixed device answers
// and loads the main scene as a build scene, so that the game loop's reloads work. Every Inject
// operation the container runs is journalled, so that CheckWiring can tell, for every component
// of the scene whose type has Inject operations, whether each of them ran with all its
// collaborators. Taps go through the UI event system.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_registry.h"
#include "engine/runtime/engine.h"
#include "engine/services/fixed_device_services.h"
#include "engine/services/offline_social_platform.h"
#include "engine/services/recording_analytics_service.h"
#include "engine/storage/memory_key_value_store.h"
#include "game/injection/injector_setup.h"
#include "game/level_flow/game_loader.h"
#include "tests/support/engine_test.h"

namespace game_scene_test {

/// What CheckWiring found.
struct WiringReport {
  /// One line per Inject operation that never ran on a component, or ran with a collaborator
  /// missing.
  std::vector<std::string> problems;
  /// Full names of the types whose components were checked.
  std::set<std::string> checkedTypes;
  /// Components checked, and components of a level copy skipped because they have not woken
  /// yet (they inject themselves when they do).
  int checked = 0;
  int dormant = 0;
};

class GameSceneTest : public testing_support::EngineTest {
 protected:
  GameSceneTest();
  ~GameSceneTest() override;

  static std::filesystem::path Content(const std::string& file);

  /// Adds the main scene file as a build scene and loads it now (scene pass included).
  void LoadMainScene();
  /// Loads the main scene through `edit`, which may change the built scene before it wakes.
  void LoadMainScene(const std::function<void(engine::Scene&)>& edit);

  /// Puts a save document into the store.
  void StoreDocument(const nlohmann::json& document);
  /// The save document the store holds now ("{}" when none).
  nlohmann::json Document() const;

  /// The component T on the active scene's first object named `name`.
  template <class T>
  T& Find(const std::string& name) {
    engine::SceneObject* object = ActiveScene().FindObject(name);
    if (object == nullptr) throw std::runtime_error("no object " + name);
    T* component = object->GetComponent<T>();
    if (component == nullptr) throw std::runtime_error("no such component on " + name);
    return *component;
  }
  InjectorSetup& Root() { return Find<InjectorSetup>("Composition"); }
  GameLoader& Loop() { return Find<GameLoader>("GameLoop"); }
  /// The spawned level's object, or null.
  engine::SceneObject* Level();
  bool Shown(const std::string& object);

  /// Queues a tap at the centre of the object's UI rectangle and runs one frame.
  void TapOn(const std::string& object);
  void TapOn(const engine::Component& element);
  /// Queues a tap where the main camera sees `world` and runs one frame.
  void TapAtWorld(const engine::Vec3& world);
  /// Runs frames until `done` holds, at most `limit`; true when it held.
  bool FramesUntil(const std::function<bool()>& done, int limit);

  /// Walks every object of the active scene (the main scene and the spawned level) and checks
  /// the journal for every component whose registered type has Inject operations: components of
  /// the main scene must all have been injected by now, those of the level copy once they woke.
  WiringReport CheckWiring() const;
  /// Whether every Inject operation of the component's registered type has run on it.
  bool RanEveryInjectOperation(const engine::Component& component) const;
  /// Inject operations the container has run since the test began.
  int InjectionCount() const { return injectionCount_; }
  /// Logged errors that name a type missing from the container.
  std::vector<std::string> DependencyMapErrors() const;

  std::shared_ptr<engine::RecordingAnalyticsService> analytics =
      std::make_shared<engine::RecordingAnalyticsService>();
  std::shared_ptr<engine::OfflineSocialPlatform> social =
      std::make_shared<engine::OfflineSocialPlatform>();
  std::shared_ptr<engine::FixedDeviceServices> device =
      std::make_shared<engine::FixedDeviceServices>();
  std::shared_ptr<engine::MemoryKeyValueStore> store =
      std::make_shared<engine::MemoryKeyValueStore>();

 private:
  struct Injection {
    const engine::InjectOperation* operation;
    bool complete;
  };
  /// By the component's instance id (ids are never reused in a process).
  std::map<int, std::vector<Injection>> journal_;
  int injectionCount_ = 0;
};

}  // namespace game_scene_test
