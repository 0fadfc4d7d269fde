/*
 * Loads an authored scene into the test's engine and offers lookups and taps on what it holds. The
 * constructor registers the composition component and empties the injector, so both are ready
 * before LoadContentScene builds the scene and checks that BuildSetup ran. The injector's bindings
 * are static state that outlives a fixture, so they are reset at both ends of a test.
 */
#include "tests/support/content_scene_test.h"

#include <mutex>

#include "engine/assets/asset_library.h"
#include "engine/camera/camera.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/event_system.h"
#include "game/injection/injector.h"
#include "game/player/cam_controller.h"
#include "game/player/player_character.h"
#include "game/weapons/tap_to_shoot_handler.h"

namespace testing_support {

void ContentSceneRoot::BuildSetup() {
  handler = std::make_shared<LevelCompletionHandler>();
  kantrel::Injector::Bind<LevelCompletionHandler>(handler);
  // Each at(0) throws on an empty list, so a scene without one of these components fails here and
  // not at a later use.
  kantrel::Injector::Bind<TapToShootHandler>(GetInstancedComponents<TapToShootHandler>().at(0));
  kantrel::Injector::Bind<CamController>(GetInstancedComponents<CamController>().at(0));
  kantrel::Injector::Bind<PlayerCharacter>(GetInstancedComponents<PlayerCharacter>().at(0));
}

ContentSceneTest::ContentSceneTest() {
  static std::once_flag once;
  // A fixture is constructed for each test but the registry is global, so the type is registered
  // by the first one alone.
  std::call_once(once, [] {
    auto& registry = engine::TypeRegistry::Global();
    registry.SetModule("Tests.Content");
    registry.Component<ContentSceneRoot>("Tests.ContentRoot").Base<kantrel::BaseInjectorSetup>();
  });
  kantrel::Injector::ResetForTesting();
}

ContentSceneTest::~ContentSceneTest() {
  // The scene's components unbind nothing when they go: the engine goes first, then the bindings.
  engine_.reset();
  kantrel::Injector::ResetForTesting();
}

ContentSceneRoot& ContentSceneTest::LoadContentScene(const std::string& file) {
  const std::string path = SourceDir() + "/" + file;
  Eng().LoadSceneNow(Eng().AddSceneSource(engine::AssetLibrary::FileSceneSource(file, path)));
  ContentSceneRoot& root = Find<ContentSceneRoot>("Composition");
  // BuildSetup creates the handler, so null means that nothing ran the composition.
  if (root.handler == nullptr) throw std::runtime_error(file + ": the composition did not run");
  return root;
}

engine::Transform& ContentSceneTest::Object(const std::string& name) {
  engine::SceneObject* o = ActiveScene().FindObject(name);
  if (o == nullptr) throw std::runtime_error(name);
  return o->GetTransform();
}

void ContentSceneTest::TapOnTorso(const std::string& enemy) {
  const engine::Transform* torso = Object(enemy).Find("Torso");
  if (torso == nullptr) throw std::runtime_error(enemy + " has no Torso");
  // The point is worked out once, from the current poses, so call this when camera and enemy stand
  // where the test wants them.
  const engine::Vec3 screen = engine::Camera::Main()->WorldToScreenPoint(torso->GetPosition());
  engine::EventSystem::Current().QueueTap({screen.x, screen.y});
}

}  // namespace testing_support
