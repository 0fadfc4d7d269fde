// The camera rig's zoom onto groups: entries for a list of targets and for a camera target group,
// the zoom camera's framing size for aim groups, the refresh as the enemies of an aim group die,
// two zooms onto different aim groups, the authored-callback front, and authoring gaps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/camera_group_composer.h"
#include "engine/camera/camera_target_group.h"
#include "engine/camera/virtual_camera.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/reflect/type_registry.h"
#include "game/enemies/camera_aim_group.h"
#include "game/enemies/enemy_bodypart.h"
#include "game/enemies/spline_enemy.h"
#include "game/injection/injector.h"
#include "game/player/cam_controller.h"
#include "game/player/camera_controller.h"
#include "game/player/player_character.h"
#include "game/weapons/generic_weapon.h"
#include "game/weapons/tap_to_shoot_handler.h"
#include "tests/support/engine_test.h"

namespace {

using engine::CameraTarget;
using engine::Transform;
using engine::VirtualCamera;

// Plain copy of one camera target entry, with the target reference resolved to a raw pointer. An
// entry without a target holds null. The defaulted comparison is exact on the floats, so expected
// values must be the very numbers the rig writes.
struct Entry {
  Transform* target;
  float weight;
  float radius;
  bool operator==(const Entry&) const = default;
};
using Entries = std::vector<Entry>;

// The test framework finds this by argument lookup and uses it to print entries when a comparison
// fails. Null targets are legal entries here, hence the check before the name is read.
void PrintTo(const Entry& e, std::ostream* os) {
  *os << "(" << (e.target != nullptr ? e.target->GetName() : "none") << ", " << e.weight << ", "
      << e.radius << ")";
}

class GroupZoomTest : public testing_support::EngineTest {
 protected:
  GroupZoomTest() {
    // Bindings are static and outlive a test, so each test starts by dropping whatever an earlier
    // one bound.
    kantrel::Injector::ResetForTesting();
    // The spline enemies look for no player here.
    kantrel::Injector::Bind<PlayerCharacter>(static_cast<PlayerCharacter*>(nullptr));
    // Their weapons inject themselves at wake-up and fire at nothing the player taps.
    kantrel::Injector::Bind<TapToShootHandler>(static_cast<TapToShootHandler*>(nullptr));
    player = &Create("PlayerLookAt").GetTransform();
    defaultCam = &Create("DefaultCam").AddComponent<VirtualCamera>();
    engine::SceneObject& zoomObject = Create("ZoomCam");
    zoomCam = &zoomObject.AddComponent<VirtualCamera>();
    // The rest state is default camera on, zoom camera off. Unzoomed() checks for exactly this
    // pair.
    zoomCam->SetEnabled(false);
    composer = &zoomObject.AddComponent<engine::CameraGroupComposer>();
    // Has to be set before the rig wakes at the end of this constructor. The rig scales custom aim
    // group sizes from the framing it saw at wake-up, so 0.6 is the base of the numbers below.
    composer->framingSize = 0.6f;
    zoomTg = &Create("ZoomGroup").AddComponent<engine::CameraTargetGroup>();
    // With manual updates the group does not refresh its bounds by itself. Fresh bounds right
    // after a zoom therefore prove that the rig asked for them.
    zoomTg->updateMode = engine::CameraUpdateMode::Manual;
    zoomCam->SetLookAt(&zoomTg->GetTransform());
    // Comes last because MakeRig copies the camera, group and player pointers set above.
    rig = &MakeRig("Cams");
  }
  // The scene goes first, while the bindings still exist, and only then is the injector cleared
  // for the next test.
  ~GroupZoomTest() override {
    engine_.reset();
    kantrel::Injector::ResetForTesting();
  }

  // A look-at group as a rig is authored with one: the player's entry and the look-at entry.
  engine::CameraTargetGroup& lookGroup() {
    auto& group = Create("LookGroup").AddComponent<engine::CameraTargetGroup>();
    group.targets = {{player, 1.0f, 0.5f}, {{}, 0.0f, 0.0f}};
    return group;
  }

  CamController& MakeRig(const std::string& name) {
    engine::SceneObject& object = Create(name);
    object.SetActive(false);
    auto& cams = object.AddComponent<CamController>();
    cams.vcams = {defaultCam};
    cams.cTargetGroup = &lookGroup();
    cams.playerLookatTarget = player;
    cams.zoominCam = zoomCam;
    cams.zoominTg = zoomTg;
    cams.defaultCam = defaultCam;
    object.SetActive(true);
    return cams;
  }
  Transform& Point(const std::string& name, engine::Vec3 at) {
    Transform& t = Create(name).GetTransform();
    t.SetPosition(at);
    return t;
  }
  /// A spline enemy with one hit zone and a weapon, woken.
  Enemy::SplineEnemy& Sniper(const std::string& name, float x) {
    engine::SceneObject& root = Create(name);
    root.SetActive(false);
    root.GetTransform().SetPosition({x, 0, 10});
    auto& body = root.AddComponent<engine::Rigidbody>();
    engine::SceneObject& head =
        root.GetTransform().AdoptChild(engine::SceneObject::CreateDetached("Head"));
    head.AddComponent<engine::SphereCollider>().SetRadius(0.15f);
    head.AddComponent<engine::Rigidbody>();
    auto& zone = head.AddComponent<Enemy::EnemyBodypart>();
    engine::SceneObject& gun =
        root.GetTransform().AdoptChild(engine::SceneObject::CreateDetached("Gun"));
    auto& weapon = gun.AddComponent<Weapon::GenericWeapon>();
    auto& enemy = root.AddComponent<Enemy::SplineEnemy>();
    enemy.hitMap = {{Weapon::TriggerCallbackPair::HitTarget::Head, zone}};
    enemy.rigidbody = &body;
    enemy.weapon = &weapon;
    root.SetActive(true);
    return enemy;
  }
  /// An aim group over `members` (weight 1, radius 0.5) that has had its first frame.
  Enemy::CameraAimGroup& AimGroup(const std::string& name,
                                  const std::vector<Enemy::SplineEnemy*>& members,
                                  bool customFrameSize = false, float frameSize = 0.8f) {
    engine::SceneObject& object = Create(name);
    object.SetActive(false);
    auto& group = object.AddComponent<Enemy::CameraAimGroup>();
    group.updateMode = engine::CameraUpdateMode::Manual;
    for (Enemy::SplineEnemy* member : members) group.AddMember(&member->GetTransform(), 1, 0.5f);
    group.customFrameSize = customFrameSize;
    group.frameSize = frameSize;
    object.SetActive(true);
    Frames(1);
    return group;
  }
  Entries ZoomEntries() const {
    Entries out;
    for (const CameraTarget& t : zoomTg->targets)
      out.push_back({t.target.Get(), t.weight, t.radius});
    return out;
  }
  Entry PlayerEntry() const { return {player, 0.5f, 0.1f}; }
  static Entry Of(Enemy::SplineEnemy& enemy) { return {&enemy.GetTransform(), 1.0f, 0.5f}; }
  bool Zoomed() const { return zoomCam->IsEnabled() && !defaultCam->IsEnabled(); }
  bool Unzoomed() const { return !zoomCam->IsEnabled() && defaultCam->IsEnabled(); }

  Transform* player = nullptr;
  VirtualCamera* defaultCam = nullptr;
  VirtualCamera* zoomCam = nullptr;
  engine::CameraGroupComposer* composer = nullptr;
  engine::CameraTargetGroup* zoomTg = nullptr;
  CamController* rig = nullptr;
};

TEST_F(GroupZoomTest, AListZoomFramesEachTargetAndThePlayerAndZoomOutSwapsBack) {
  Transform& a = Point("A", {-2, 0, 10});
  Transform& b = Point("B", {2, 0, 10});
  rig->ZoomTo({&a, &b});
  // Bare transforms carry no weight or radius of their own, so the rig supplies 1 and 0.01 for
  // each.
  EXPECT_EQ(ZoomEntries(), (Entries{{&a, 1.0f, 0.01f}, {&b, 1.0f, 0.01f}, PlayerEntry()}));
  // Brought up to date at once, though the group updates only when told to.
  EXPECT_FALSE(zoomTg->IsEmpty());
  // The two points lie 4 apart on x, so a sphere around them needs a radius of at least 2. Bounds
  // that were not recomputed would not reach that.
  EXPECT_GT(zoomTg->GetRadius(), 2.0f);
  EXPECT_TRUE(Zoomed());
  EXPECT_FLOAT_EQ(composer->framingSize, 0.6f);
  EXPECT_EQ(rig->ActiveAimGroup(), nullptr);
  EXPECT_EQ(rig->vcams.size(), 1u);  // the stack is not touched

  rig->ZoomOut();
  EXPECT_TRUE(Unzoomed());
  // Zooming out only swaps the cameras. Both points and the player stay in the group, which makes
  // three entries.
  EXPECT_EQ(ZoomEntries().size(), 3u);
  // The streamed text is evaluated only when the check fails, so reading the first error of an
  // empty list cannot happen.
  EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

TEST_F(GroupZoomTest, APlainTargetGroupLendsItsEntriesAndLeavesTheFraming) {
  Transform& a = Point("A", {-2, 0, 10});
  auto& plain = Create("Plain").AddComponent<engine::CameraTargetGroup>();
  // The second entry has no target. It is carried over as it stands, which shows that the rig
  // copies the list without filtering it.
  plain.targets = {{&a, 2.0f, 0.3f}, {{}, 0.0f, 0.0f}};
  // Differs from the wake-up size of 0.6, so a zoom that wrongly restored that size would be
  // noticed.
  composer->framingSize = 0.45f;
  rig->ZoomTo({&plain.GetTransform()});
  EXPECT_EQ(ZoomEntries(), (Entries{{&a, 2.0f, 0.3f}, {nullptr, 0.0f, 0.0f}, PlayerEntry()}));
  EXPECT_FLOAT_EQ(composer->framingSize, 0.45f);
  EXPECT_EQ(rig->ActiveAimGroup(), nullptr);
  // Two transforms, one of them a group: the list case.
  rig->ZoomTo({&plain.GetTransform(), &a});
  EXPECT_EQ(ZoomEntries(),
            (Entries{{&plain.GetTransform(), 1.0f, 0.01f}, {&a, 1.0f, 0.01f}, PlayerEntry()}));
}

TEST_F(GroupZoomTest, AimGroupsSetTheFramingFromTheWakeUpSize) {
  Enemy::SplineEnemy& a = Sniper("A", -2);
  Enemy::SplineEnemy& b = Sniper("B", 2);
  Enemy::CameraAimGroup& tight = AimGroup("Tight", {&a}, true, 0.5f);
  // The size of 0.5 is there to be ignored; applying it would give 0.3 instead of 0.6.
  Enemy::CameraAimGroup& wide = AimGroup("Wide", {&b}, false, 0.5f);

  rig->ZoomTo({&tight.GetTransform()});
  // Wake-up size times the group's size: 0.6 * 0.5 = 0.3.
  EXPECT_FLOAT_EQ(composer->framingSize, 0.3f);
  EXPECT_EQ(rig->ActiveAimGroup(), &tight);
  EXPECT_EQ(ZoomEntries(), (Entries{Of(a), PlayerEntry()}));
  // Without a custom size: the size of wake-up, not the one the last zoom left.
  rig->ZoomTo({&wide.GetTransform()});
  EXPECT_FLOAT_EQ(composer->framingSize, 0.6f);
  EXPECT_EQ(rig->ActiveAimGroup(), &wide);
  // A list zoom keeps both the framing and the active aim group.
  rig->ZoomTo({&a.GetTransform()});
  EXPECT_EQ(rig->ActiveAimGroup(), &wide);
  EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

TEST_F(GroupZoomTest, DeathsRefreshTheZoomUntilTheAimGroupIsEmptyWithoutZoomingOut) {
  Enemy::SplineEnemy& a = Sniper("A", -2);
  Enemy::SplineEnemy& b = Sniper("B", 0);
  Enemy::SplineEnemy& c = Sniper("C", 2);
  Enemy::CameraAimGroup& group = AimGroup("Aim", {&a, &b, &c});
  rig->ZoomTo({&group.GetTransform()});
  ASSERT_EQ(ZoomEntries(), (Entries{Of(a), Of(b), Of(c), PlayerEntry()}));

  // No frame is stepped before the check: the death reaches the aim group, and the group's signal
  // reaches the rig, within this call.
  b.Die();
  EXPECT_EQ(ZoomEntries(), (Entries{Of(a), Of(c), PlayerEntry()}));
  // Zoomed out, the active aim group still refreshes the zoom group.
  rig->ZoomOut();
  a.Die();
  EXPECT_EQ(ZoomEntries(), (Entries{Of(c), PlayerEntry()}));

  // Zooming again copies the one member left, so the group holds C and the player when the last
  // death comes.
  rig->ZoomTo({&group.GetTransform()});
  c.Die();
  EXPECT_TRUE(group.targets.empty());
  // The empty group refreshes nothing and is no longer heard; the zoom stays.
  EXPECT_EQ(ZoomEntries(), (Entries{Of(c), PlayerEntry()}));
  EXPECT_EQ(group.TargetsChanged.Count(), 0);
  EXPECT_TRUE(Zoomed());
  EXPECT_EQ(rig->ActiveAimGroup(), &group);
}

// Each group has two members so that one death still leaves it with a target. That separates
// losing the listener by being replaced from losing it by running empty.
TEST_F(GroupZoomTest, OnlyTheLaterOfTwoAimGroupsRefreshesTheZoom) {
  Enemy::SplineEnemy& a1 = Sniper("A1", -3);
  Enemy::SplineEnemy& a2 = Sniper("A2", -2);
  Enemy::SplineEnemy& b1 = Sniper("B1", 2);
  Enemy::SplineEnemy& b2 = Sniper("B2", 3);
  Enemy::CameraAimGroup& first = AimGroup("First", {&a1, &a2});
  Enemy::CameraAimGroup& second = AimGroup("Second", {&b1, &b2});
  rig->ZoomTo({&first.GetTransform()});
  rig->ZoomTo({&first.GetTransform()});  // heard once however often it is zoomed onto
  EXPECT_EQ(first.TargetsChanged.Count(), 1);
  rig->ZoomTo({&second.GetTransform()});

  b1.Die();
  EXPECT_EQ(ZoomEntries(), (Entries{Of(b2), PlayerEntry()}));
  // Switching to the second group did not unsubscribe the first. The rig drops the old
  // subscription only when that group next reports a change.
  EXPECT_EQ(first.TargetsChanged.Count(), 1);
  // The earlier group's change finds it no longer active: it changes nothing and stops
  // listening.
  a1.Die();
  EXPECT_EQ(ZoomEntries(), (Entries{Of(b2), PlayerEntry()}));
  EXPECT_EQ(first.TargetsChanged.Count(), 0);
  EXPECT_EQ(second.TargetsChanged.Count(), 1);
  // Nobody listens to the first group any more, so emptying it has no effect on the zoom.
  a2.Die();
  EXPECT_EQ(ZoomEntries(), (Entries{Of(b2), PlayerEntry()}));
}

TEST_F(GroupZoomTest, TheAuthoredCallbackFrontZoomsOntoOneTransform) {
  Enemy::SplineEnemy& a = Sniper("A", -2);
  Enemy::CameraAimGroup& group = AimGroup("Aim", {&a}, true, 0.5f);
  // Must come before the front is created, as the front is handed no rig directly and can only get
  // it through the injector.
  kantrel::Injector::Bind<CamController>(rig);
  auto& front = Create("Front").AddComponent<SplineScenario::CameraController>();
  const auto& registry = engine::TypeRegistry::Global();
  // The authored argument is the scene object, while the direct calls above pass its transform.
  // The registry call has to bridge the two.
  ASSERT_TRUE(
      registry.InvokeMethod(front, "ZoomTo", engine::Ref<engine::Object>(&group.GetSceneObject())));
  EXPECT_EQ(rig->ActiveAimGroup(), &group);
  EXPECT_FLOAT_EQ(composer->framingSize, 0.3f);
  EXPECT_TRUE(Zoomed());
  ASSERT_TRUE(registry.InvokeMethod(front, "ZoomOut", {}));
  EXPECT_TRUE(Unzoomed());

  // The rig's own names: a zoom onto one transform, and back.
  Transform& p = Point("P", {0, 0, 5});
  // Here the argument is a transform already, and it is accepted just as the scene object was.
  ASSERT_TRUE(registry.InvokeMethod(*rig, "ZoomTo", engine::Ref<engine::Object>(&p)));
  EXPECT_EQ(ZoomEntries(), (Entries{{&p, 1.0f, 0.01f}, PlayerEntry()}));
  ASSERT_TRUE(registry.InvokeMethod(*rig, "ZoomOut", {}));
  EXPECT_TRUE(Unzoomed());
  EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

TEST_F(GroupZoomTest, MissingZoomPartsAreReportedOnceAndTheRestOfTheZoomHappens) {
  Enemy::SplineEnemy& a = Sniper("A", -2);
  Enemy::CameraAimGroup& group = AimGroup("Aim", {&a}, true, 0.5f);
  composer->SetEnabled(false);
  engine::Destroy(composer);
  // Destruction is deferred, so a frame has to pass before the composer is really gone from the
  // camera object.
  Frames(1);
  rig->ZoomTo({&group.GetTransform()});
  // Repeats the zoom to show that the same gap is not logged a second time.
  rig->ZoomTo({&group.GetTransform()});
  EXPECT_EQ(Errors(), std::vector<std::string>{
                          "Camera rig 'Cams' zooms onto an aim group but its zoominCam has no "
                          "group composer: the framing size is left as it is"});
  EXPECT_EQ(rig->ActiveAimGroup(), &group);
  EXPECT_EQ(ZoomEntries(), (Entries{Of(a), PlayerEntry()}));
  EXPECT_TRUE(Zoomed());

  // With both references cleared the rig has neither a group to fill nor a camera to cut to. It
  // reports each gap separately and carries on.
  rig->zoominTg.Reset();
  rig->zoominCam.Reset();
  rig->ZoomTo({&a.GetTransform()});
  rig->ZoomTo({&a.GetTransform()});
  // One report about the composer from above plus one each for the group and the camera, although
  // the zoom ran twice.
  EXPECT_EQ(Errors().size(), 3u);
  EXPECT_EQ(log_.Count("Camera rig 'Cams' has no zoominTg: zooming frames nothing"), 1);
  EXPECT_EQ(log_.Count("Camera rig 'Cams' has no zoominCam: zooming cannot cut to it"), 1);
}

}  // namespace
