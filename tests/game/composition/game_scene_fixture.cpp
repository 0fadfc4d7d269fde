/*
 * Runs the game scene inside a test and records which Inject operations reach which component. The
 * constructor installs an observer that fills a journal keyed by component instance id.
 * CheckWiring and RanEveryInjectOperation later compare that journal with the operations the type
 * registry lists. The tap helpers queue an event and then run a frame, so a test can look at the
 * result as soon as they return. A test stores its save document before loading the scene if the
 * level start is to see it.
 */
#include "tests/game/composition/game_scene_fixture.h"

#include <algorithm>

#include "engine/assets/asset_library.h"
#include "engine/camera/camera.h"
#include "engine/core/hierarchy_path.h"
#include "engine/core/rect_transform.h"
#include "engine/services/services.h"
#include "engine/ui/event_system.h"
#include "game/analytics/analytics.h"
#include "game/injection/injector.h"
#include "game/player_data/player.h"

namespace game_scene_test {

GameSceneTest::GameSceneTest() {
  kantrel::Injector::ResetForTesting();
  // The observer captures this and keeps the operation's address, not a copy. The wiring checks
  // match operations by that address, so it has to be the same object the type registry hands out.
  kantrel::Injector::SetInjectionObserver([this](const kantrel::Injector::InjectionRecord& r) {
    journal_[r.component.GetInstanceId()].push_back({&r.operation, r.complete});
    ++injectionCount_;
  });
  Analytics::ResetStartTime();
  engine::Services::Reset();
  engine::Services::SetAnalytics(analytics);
  engine::Services::SetSocial(social);
  engine::Services::SetDevice(device);
  engine::Services::SetStore(store);
}

// The engine goes first, while the journal, the observer and the services still exist. Left to the
// base class, it would be destroyed after this class's members, and teardown code could reach a
// journal that is gone.
GameSceneTest::~GameSceneTest() {
  engine_.reset();
  engine::Services::Reset();
  Analytics::ResetStartTime();
  kantrel::Injector::ResetForTesting();
}

std::filesystem::path GameSceneTest::Content(const std::string& file) {
  return std::filesystem::path(testing_support::SourceDir()) / "tests/game/composition/content" /
         file;
}

void GameSceneTest::LoadMainScene() {
  LoadMainScene([](engine::Scene&) {});
}

void GameSceneTest::LoadMainScene(const std::function<void(engine::Scene&)>& edit) {
  engine::SceneSource source =
      engine::AssetLibrary::FileSceneSource("Main", Content("main_scene.json"));
  // The capture copies the old build function before the assignment replaces it, so the new one
  // calls the file's build and not itself. The edit is copied too and runs again each time this
  // source is built.
  source.build = [build = source.build, edit](engine::Scene& scene) {
    build(scene);
    edit(scene);
  };
  Eng().LoadSceneNow(Eng().AddSceneSource(std::move(source)));
}

void GameSceneTest::StoreDocument(const nlohmann::json& document) {
  store->SetString(Velmora::Player::Player::kStoreKey, document.dump());
}

// The "{}" default lets a store without a save parse as an empty object; malformed text makes
// parse throw.
nlohmann::json GameSceneTest::Document() const {
  return nlohmann::json::parse(store->GetString(Velmora::Player::Player::kStoreKey, "{}"));
}

engine::SceneObject* GameSceneTest::Level() {
  const auto& loader = Loop().GetLevelLoader();
  GameLevel* level = loader != nullptr ? loader->CurrentLevel().Get() : nullptr;
  return level != nullptr ? &level->GetSceneObject() : nullptr;
}

// An unknown name throws, so a misspelt one can't pass for a hidden object.
bool GameSceneTest::Shown(const std::string& object) {
  engine::SceneObject* o = ActiveScene().FindObject(object);
  if (o == nullptr) throw std::runtime_error("no object " + object);
  return o->IsActiveInHierarchy();
}

void GameSceneTest::TapOn(const std::string& object) {
  engine::SceneObject* o = ActiveScene().FindObject(object);
  if (o == nullptr) throw std::runtime_error("no object " + object);
  TapOn(o->GetTransform());
}

void GameSceneTest::TapOn(const engine::Component& element) {
  auto* rect = dynamic_cast<engine::RectTransform*>(&element.GetSceneObject().GetTransform());
  if (rect == nullptr) throw std::runtime_error(element.GetName() + " is no UI element");
  engine::EventSystem::Current().QueueTap(rect->GetScreenRect().Center());
  Frames(1);
}

void GameSceneTest::TapAtWorld(const engine::Vec3& world) {
  const engine::Vec3 screen = engine::Camera::Main()->WorldToScreenPoint(world);
  engine::EventSystem::Current().QueueTap({screen.x, screen.y});
  Frames(1);
}

// The condition is tested before each frame and once more after the last. With a limit of 2 that
// is up to three tests and two frames, and a condition that already holds costs no frame.
bool GameSceneTest::FramesUntil(const std::function<bool()>& done, int limit) {
  for (int frame = 0; frame < limit; ++frame) {
    if (done()) return true;
    Frames(1);
  }
  return done();
}

WiringReport GameSceneTest::CheckWiring() const {
  WiringReport report;
  const engine::TypeRegistry& registry = engine::TypeRegistry::Global();
  // The level copies are roots carrying a GameLevel; everything else came with the main scene.
  std::set<const engine::SceneObject*> levelRoots;
  for (engine::SceneObject* root : engine_->GetActiveScene().GetRootObjects())
    if (root->GetComponent<GameLevel>() != nullptr) levelRoots.insert(root);
  for (engine::SceneObject* object : engine_->GetActiveScene().AllObjects()) {
    const engine::SceneObject* root = object;
    while (root->Parent() != nullptr) root = root->Parent();
    const bool inLevel = levelRoots.count(root) != 0;
    for (const auto& component : object->Components()) {
      const engine::TypeInfo* type = registry.FindFor(*component);
      if (type == nullptr) continue;
      const std::vector<const engine::InjectOperation*> operations = type->AllInjectOperations();
      if (operations.empty()) continue;
      // Only level components get this allowance; a main scene component that has not woken is
      // still checked and reported.
      if (inLevel && !component->HasAwoken()) {
        ++report.dormant;
        continue;
      }
      ++report.checked;
      report.checkedTypes.insert(type->fullName);
      auto found = journal_.find(component->GetInstanceId());
      const std::string where = type->fullName + " on " + engine::HierarchyPath(*object);
      for (const engine::InjectOperation* op : operations) {
        // Completeness is and-ed over all recorded runs, so one complete and one incomplete run of
        // the same operation still count as a problem.
        bool ran = false, complete = true;
        if (found != journal_.end())
          for (const Injection& injection : found->second)
            if (injection.operation == op) {
              ran = true;
              complete = complete && injection.complete;
            }
        if (!ran)
          report.problems.push_back(where + ": " + op->declaringType->fullName +
                                    ".Inject never ran");
        else if (!complete)
          report.problems.push_back(where + ": " + op->declaringType->fullName +
                                    ".Inject ran with a collaborator missing");
      }
    }
  }
  return report;
}

// Unlike CheckWiring, this ignores missing collaborators. An unregistered type gives false, while
// a registered type without Inject operations gives true even with no journal entry.
bool GameSceneTest::RanEveryInjectOperation(const engine::Component& component) const {
  const engine::TypeInfo* type = engine::TypeRegistry::Global().FindFor(component);
  if (type == nullptr) return false;
  auto found = journal_.find(component.GetInstanceId());
  for (const engine::InjectOperation* op : type->AllInjectOperations()) {
    if (found == journal_.end()) return false;
    const auto& ran = found->second;
    if (std::none_of(ran.begin(), ran.end(),
                     [op](const Injection& injection) { return injection.operation == op; }))
      return false;
  }
  return true;
}

std::vector<std::string> GameSceneTest::DependencyMapErrors() const {
  std::vector<std::string> out;
  for (const std::string& error : Errors())
    if (error.find("in dependency map!") != std::string::npos) out.push_back(error);
  return out;
}

}  // namespace game_scene_test
