/*
 * Builds a player's character from code, without a content file, and offers helpers for paths and
 * object counts. BuildPlayerRig makes the surroundings first (level end, cameras, tap handler,
 * ammunition), then the character, keeping objects inactive while their fields are filled. Binding
 * and injection come last. The rig's raw pointers refer to objects of the engine's scene, so they
 * hold only as long as those objects do.
 */
#include "tests/support/player_rig.h"

#include "engine/animation/animation_controller_loader.h"
#include "engine/core/transform.h"
#include "game/injection/injector.h"

namespace testing_support {

namespace {

// The two states have no transitions, so parameters can be set and read but nothing here moves the
// controller between states.
const char* kPlayerController = R"({"parameters": [
    {"name": "Movement", "type": "Int"}, {"name": "SlowmoFactor", "type": "Float",
                                          "defaultFloat": 1},
    {"name": "Jump", "type": "Trigger"}],
    "layers": [{"name": "Base", "states": [{"name": "Idle"}, {"name": "Run"}]}]})";

engine::SceneObject& ChildOf(engine::Engine& eng, engine::Transform& parent,
                             const std::string& name, const engine::Vec3& local) {
  engine::SceneObject& child = eng.CreateObject(name);
  child.GetTransform().SetParent(&parent, false);
  child.GetTransform().SetLocalPosition(local);
  return child;
}

}  // namespace

PlayerRig BuildPlayerRig(engine::Engine& eng, const PlayerRigOptions& options) {
  PlayerRig rig;
  rig.levelEnd = std::make_shared<LevelCompletionHandler>();
  rig.reports =
      std::make_shared<std::vector<std::pair<LevelCompletionHandler::LevelFinishResult, double>>>();
  // The callback shares ownership of the report list, so the list outlives the rig if need be. It
  // holds the engine by reference, so the handler must not report once the engine is gone.
  rig.levelEnd->OnLevelFinished.Subscribe(
      [reports = rig.reports, &eng](LevelCompletionHandler::LevelFinishResult result) {
        reports->emplace_back(result, eng.GetClock().realTime);
      });

  // Cameras: a default one live, a death camera off.
  engine::SceneObject& defaultCamObject = eng.CreateObject("DefaultCam");
  rig.defaultCam = &defaultCamObject.AddComponent<engine::VirtualCamera>();
  engine::SceneObject& deathCamObject = eng.CreateObject("DeathCam");
  rig.deathCam = &deathCamObject.AddComponent<engine::VirtualCamera>();
  rig.deathCam->SetEnabled(false);
  // The look-at group as a camera rig is authored: the player's entry, then the look-at entry.
  engine::SceneObject& lookObject = eng.CreateObject("CamTargets");
  rig.lookGroup = &lookObject.AddComponent<engine::CameraTargetGroup>();
  // The player does not exist yet, so both entries start without a target; entry 0 gets the
  // player's transform near the end.
  rig.lookGroup->targets = {{{}, 1.0f, 0.5f}, {{}, 0.0f, 0.0f}};
  engine::SceneObject& camsObject = eng.CreateObject("Cams");
  camsObject.SetActive(false);
  rig.cams = &camsObject.AddComponent<CamController>();
  rig.cams->vcams = {rig.defaultCam};
  rig.cams->deathCam = rig.deathCam;
  rig.cams->cTargetGroup = rig.lookGroup;
  camsObject.SetActive(true);

  rig.tap = &eng.CreateObject("TapSurface").AddComponent<TapToShootHandler>();
  // Bound before the weapon wakes: weapons inject themselves at their wake-up.
  kantrel::Injector::Bind<TapToShootHandler>(rig.tap);

  rig.ammoTemplate = engine::SceneObject::CreateDetached("Bullet");
  auto& ammo = rig.ammoTemplate->AddComponent<Weapon::Ammo::GenericAmmo>();
  ammo.flySpeed = 0.01f;

  engine::SceneObject& object = eng.CreateObject("Player");
  object.SetActive(false);
  object.GetTransform().SetPosition(options.position);
  rig.body = &object.AddComponent<engine::AnimationController>();
  rig.body->SetController(engine::ParseAnimationController(kPlayerController, "player.json"));
  rig.projector = &object.AddComponent<engine::SplineProjector>();
  rig.follower = &object.AddComponent<engine::SplineFollower>();
  rig.follower->follow = false;

  engine::SceneObject& gun = ChildOf(eng, object.GetTransform(), "Gun", {0.3f, 1.2f, 0.5f});
  gun.SetActive(false);
  rig.weapon = &gun.AddComponent<Weapon::GenericWeapon>();
  rig.weapon->magSize = options.magSize;
  rig.weapon->ammo = &ammo;
  rig.weapon->nozzle = &gun.GetTransform();
  // This sets only the gun's own flag: its parent is still inactive, so the weapon wakes with the
  // character.
  gun.SetActive(true);

  rig.player = &object.AddComponent<PlayerCharacter>();
  rig.player->weapon = rig.weapon;
  rig.player->splineProjector = rig.projector;
  rig.player->splineFollower = rig.follower;
  if (options.armSolver) {
    engine::SceneObject& arm = ChildOf(eng, object.GetTransform(), "Arm", {0.3f, 1.4f, 0.0f});
    // The hand sits 0.6 ahead of the arm, at (0.3, 1.4, 0.6) from the player, and a chain of
    // length 1 spans just that bone.
    engine::SceneObject& hand = ChildOf(eng, arm.GetTransform(), "Hand", {0.0f, 0.0f, 0.6f});
    rig.solver = &hand.AddComponent<FastIKFabric>();
    rig.solver->ChainLength = 1;
    rig.solver->referenceForward = &object.GetTransform();
    rig.player->ikSolver = rig.solver;
  }
  object.SetActive(true);
  rig.lookGroup->targets[0].target = &object.GetTransform();

  kantrel::Injector::Bind<LevelCompletionHandler>(rig.levelEnd);
  kantrel::Injector::Bind<CamController>(rig.cams);
  kantrel::Injector::Bind<PlayerCharacter>(rig.player);
  // Runs after the binds, since it fills the character from the container. The direct Inject below
  // must follow it, or the bound handler would replace the null one.
  kantrel::Injector::InjectToSceneObject(object, false);
  // A character that ends no level: every hit falls, and nobody stops shooting at it.
  if (!options.hitEndsTheLevel) rig.player->Inject(rig.tap, nullptr, rig.cams);
  return rig;
}

engine::Spline& StraightSpline(engine::Engine& eng, const engine::Vec3& from,
                               const engine::Vec3& to) {
  auto& spline = eng.CreateObject("Path").AddComponent<engine::Spline>();
  // The middle point is the average: from (0, 0, 0) to (0, 0, 10) it is (0, 0, 5).
  spline.SetPoints({from, (from + to) * 0.5f, to});
  return spline;
}

// Names must match exactly. The detached ammunition template belongs to no scene, so it is not
// counted.
int CountObjectsNamed(engine::Engine& eng, const std::string& name) {
  int count = 0;
  for (engine::SceneObject* o : eng.GetActiveScene().AllObjects())
    if (o->GetName() == name) ++count;
  return count;
}

}  // namespace testing_support
