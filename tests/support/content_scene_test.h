#pragma once
// ContentSceneTest: the fixture of tests that play a whole scene authored in a content file. The
// scene's composition object carries a ContentSceneRoot ("Tests.ContentRoot", scanned by an
// injection runner naming the module "Tests.Content"), which binds a new level completion handler
// and the scene's single tap handler, camera rig and player's character.

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/injection/base_injector_setup.h"
#include "game/level_flow/level_completion_handler.h"
#include "tests/support/engine_test.h"

namespace testing_support {

class ContentSceneRoot : public kantrel::BaseInjectorSetup {
 public:
  std::shared_ptr<LevelCompletionHandler> handler;

 protected:
  void BuildSetup() override;
};

class ContentSceneTest : public EngineTest {
 protected:
  ContentSceneTest();
  ~ContentSceneTest() override;

  /// Loads `<repository>/<file>` as the engine's scene and returns its composition root (the
  /// object "Composition"), whose handler is bound by then.
  ContentSceneRoot& LoadContentScene(const std::string& file);

  /// The `T` of the scene object named `object`; throws when there is none.
  template <class T>
  T& Find(const std::string& object) {
    engine::SceneObject* o = ActiveScene().FindObject(object);
    if (o == nullptr || o->GetComponent<T>() == nullptr) throw std::runtime_error(object);
    return *o->GetComponent<T>();
  }
  /// The transform of the scene object named `name`; throws when there is none.
  engine::Transform& Object(const std::string& name);
  /// Queues a tap where the main camera sees the "Torso" child of the object named `enemy`.
  void TapOnTorso(const std::string& enemy);
};

}  // namespace testing_support
