// The tap handler: one request per frame, what the ray sees (layers, distances, where the shoot
// target sits), which camera it is cast from, and the on/off switch with its tap image.

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/rect_transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/debug_lines.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "game/player/cam_controller.h"
#include "game/weapons/tap_to_shoot_handler.h"
#include "tests/game/weapons/weapons_fixture.h"
#include "tests/support/probe.h"

namespace weapons_test {
namespace {

using engine::Vec2;
using engine::Vec3;

// One ShotNowhere event as the fixture recorded it.
struct Miss {
  Vec3 direction;
  float distance;
};

class TapToShootTest : public WeaponsTest {
 public:
  TapToShootTest() {
    // The camera stays at the origin looking along +Z unless a test turns it, which is what the
    // distances in Ahead rest on.
    camera = &Create("Main Camera").AddComponent<engine::Camera>();
    camera->isMain = true;
    rig = &Create("Rig").AddComponent<CamController>();
    // The handler gets the rig rather than the camera, so a test can swap or remove the camera
    // later through `current` alone.
    rig->current = camera;

    engine::SceneObject& canvas = Eng().CreateObject("Canvas", true);
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject& surface =
        canvas.GetTransform().AdoptChild(engine::SceneObject::CreateDetached("TapSurface", true));
    // The reference cast throws std::bad_cast if the surface was made without a RectTransform.
    auto& rect = dynamic_cast<engine::RectTransform&>(surface.GetTransform());
    // Anchors in opposite corners and no extra size stretch the surface over its whole parent, so
    // taps at the centre and near a corner both land on it.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    image = &surface.AddComponent<engine::Image>();
    handler = &surface.AddComponent<TapToShootHandler>();
    handler->Inject(rig);
    // The recorders subscribe before any listener a test adds, so an event is already recorded
    // when a later listener throws.
    handler->Shot.Subscribe([this](IShootTarget& target) { shots.push_back(&target); });
    handler->ShotNowhere.Subscribe([this](Vec3 direction, float distance) {
      misses.push_back({direction, distance});
    });
    // Subscribed after the component was added, so `states` holds only the switches a test makes
    // itself.
    handler->StateChanged.Subscribe([this](bool on) { states.push_back(on); });
  }

  // The handler raises StateChanged(false) when the engine tears the scene down; the recorders
  // must still be alive then.
  ~TapToShootTest() override { engine_.reset(); }

  /// A unit box collider centred at `position` on `layer`, under `parent` when given.
  engine::SceneObject& Box(const std::string& name, const Vec3& position,
                           const std::string& layer = "Default",
                           engine::SceneObject* parent = nullptr) {
    engine::SceneObject& object =
        parent != nullptr
            ? parent->GetTransform().AdoptChild(engine::SceneObject::CreateDetached(name))
            : Create(name);
    object.GetTransform().SetPosition(position);
    object.SetLayer(engine::Physics::NameToLayer(layer));
    object.AddComponent<engine::BoxCollider>();
    return object;
  }
  /// A box straight ahead whose near face is `distance` units from the centre ray's origin.
  engine::SceneObject& Ahead(const std::string& name, float distance,
                             const std::string& layer = "Default",
                             engine::SceneObject* parent = nullptr) {
    // The ray starts on the near plane and the box reaches 0.5 to each side of its centre: for
    // distance 20 the centre lies 20.5 beyond the near plane and the near face 20.
    return Box(name, {0, 0, camera->nearClipPlane + distance + 0.5f}, layer, parent);
  }

  // Public, because the lambdas in the case tables are not members of the fixture.
  engine::SceneObject& Root(const std::string& name) { return Create(name); }

  // Drops the depth, since a tap has only a place on the screen.
  Vec2 ScreenOf(const Vec3& world) const {
    const Vec3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  Vec2 Centre() const { return {camera->pixelWidth / 2.0f, camera->pixelHeight / 2.0f}; }
  // Only queues the tap; it takes effect in the next frame a test runs.
  void Tap(const Vec2& point) { engine::EventSystem::Current().QueueTap(point); }

  engine::Camera* camera = nullptr;
  CamController* rig = nullptr;
  engine::Image* image = nullptr;
  TapToShootHandler* handler = nullptr;
  // Kept for comparing addresses while the scene is alive; the recorder does not own the targets.
  std::vector<IShootTarget*> shots;
  std::vector<Miss> misses;
  std::vector<bool> states;
};

// Looks up the interface, not the concrete class, so the pointer can be compared directly with
// those recorded from Shot.
IShootTarget* TargetOn(engine::SceneObject& object) {
  return object.GetComponent<IShootTarget>();
}

TEST_F(TapToShootTest, TwoTapsInOneFrameMakeOneRequestForTheLastTap) {
  engine::SceneObject& left = Box("Left", {-3, 0, 20});
  engine::SceneObject& right = Box("Right", {3, 0, 20});
  left.AddComponent<TestShootTarget>();
  right.AddComponent<TestShootTarget>();
  Tap(ScreenOf(left.GetTransform().GetPosition()));
  Tap(ScreenOf(right.GetTransform().GetPosition()));
  Frames(1);
  EXPECT_EQ(shots, std::vector<IShootTarget*>{TargetOn(right)});
  // A request left over from the first tap, or a repeat of the second, would show up in these
  // further frames.
  Frames(2);
  EXPECT_EQ(shots.size(), 1u);
  EXPECT_TRUE(misses.empty());
}

TEST_F(TapToShootTest, ATapIsKeptInItsFrameAndProcessedAfterTheUpdate) {
  Ahead("Wall", 30);
  std::vector<std::string> seen;
  auto& probe = Create("Probe").AddComponent<testing_support::Probe>();
  // The probe looks at the handler in the middle of the frame, between the arrival of the tap and
  // its processing.
  probe.onUpdate = [&] {
    if (handler->PendingClickPoint())
      seen.push_back(std::to_string(handler->PendingClickPoint()->x) + "," +
                     std::to_string(handler->PendingClickPoint()->z));
    seen.push_back("misses " + std::to_string(misses.size()));
  };
  Tap({100, 200});
  EXPECT_FALSE(handler->PendingClickPoint());
  Frames(1);
  // The single update of the frame gives both entries: the click point is already there, but no
  // miss has been raised yet. std::to_string writes six decimals.
  EXPECT_EQ(seen, (std::vector<std::string>{"100.000000,0.000000", "misses 0"}));
  EXPECT_EQ(misses.size(), 1u);
  EXPECT_FALSE(handler->PendingClickPoint());
}

// One scene and its expected result. `build` is a plain function pointer, so its lambdas can
// capture nothing and reach the fixture through their argument.
struct RayCase {
  const char* name;
  void (*build)(TapToShootTest&);
  /// Name of the object whose shoot target is shot; empty for a shot into nowhere.
  const char* shot;
  // Compared only when a shot into nowhere is expected; the target cases leave it at 0.
  float distance;
};

class TapRayTest : public TapToShootTest, public testing::WithParamInterface<RayCase> {};

TEST_P(TapRayTest, TheRayDecidesBetweenShotAndShotNowhere) {
  const RayCase& c = GetParam();
  c.build(*this);
  Tap(Centre());
  Frames(1);
  // Exactly one of the two events may come from a tap, so each branch also checks that the other
  // list is empty.
  if (*c.shot != '\0') {
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0], TargetOn(*ActiveScene().FindObject(c.shot)));
    EXPECT_TRUE(misses.empty());
  } else {
    EXPECT_TRUE(shots.empty());
    ASSERT_EQ(misses.size(), 1u);
    EXPECT_NEAR(misses[0].distance, c.distance, 1e-3f);
    // The centre ray of a camera that is not turned runs straight along +Z.
    EXPECT_NEAR(misses[0].direction.z, 1.0f, 1e-6f);
  }
}

// Scenery that is hit gives its own distance, as with 30 and 149. At 151 the cast no longer
// reaches the wall, so the miss gets the same fixed 50 as an empty sky.
const RayCase kRayCases[] = {
    {"Target", [](TapToShootTest& t) { t.Ahead("Dummy", 20).AddComponent<TestShootTarget>(); },
     "Dummy", 0},
    // The listener decides what a disabled target means; the handler still reports it.
    {"DisabledTarget",
     [](TapToShootTest& t) {
       t.Ahead("Dummy", 20).AddComponent<TestShootTarget>().SetEnabled(false);
     },
     "Dummy", 0},
    {"SceneryAt30", [](TapToShootTest& t) { t.Ahead("Wall", 30); }, "", 30},
    {"SceneryJustInsideTheCast", [](TapToShootTest& t) { t.Ahead("Wall", 149); }, "", 149},
    {"SceneryBeyondTheCast", [](TapToShootTest& t) { t.Ahead("Wall", 151); }, "", 50},
    {"EmptySky", [](TapToShootTest&) {}, "", 50},
    {"SceneryInFrontOfATarget",
     [](TapToShootTest& t) {
       // The wall fills 10 to 11 on the ray and the target begins at 20, so the nearest collider
       // decides and the target behind it is not shot.
       t.Ahead("Wall", 10);
       t.Ahead("Dummy", 20).AddComponent<TestShootTarget>();
     },
     "", 10},
    // A ragdolled body sits on "EnemyMesh": the ray passes through it.
    {"EnemyMeshTargetBeforeAWall",
     [](TapToShootTest& t) {
       t.Ahead("Body", 20, "EnemyMesh").AddComponent<TestShootTarget>();
       // A result of 40 and not 20 shows that the body was passed over and the wall behind it
       // found.
       t.Ahead("Wall", 40);
     },
     "", 40},
    {"EnemyMeshTargetAlone",
     [](TapToShootTest& t) { t.Ahead("Body", 20, "EnemyMesh").AddComponent<TestShootTarget>(); },
     "", 50},
    // Only the collider's own object counts.
    {"TargetOnTheParent",
     [](TapToShootTest& t) {
       engine::SceneObject& enemy = t.Root("Enemy");
       enemy.AddComponent<TestShootTarget>();
       t.Ahead("Hitbox", 20, "Default", &enemy);
     },
     "", 20},
    {"TargetOnAChild",
     [](TapToShootTest& t) {
       // The child has no collider, so the ray can only meet the box, whose own object carries no
       // shoot target.
       engine::SceneObject& box = t.Ahead("Hitbox", 20);
       box.GetTransform()
           .AdoptChild(engine::SceneObject::CreateDetached("Part"))
           .AddComponent<TestShootTarget>();
     },
     "", 20},
};

INSTANTIATE_TEST_SUITE_P(Cases, TapRayTest, testing::ValuesIn(kRayCases),
                         [](const testing::TestParamInfo<RayCase>& param) {
                           // GoogleTest builds the test name from this, so each name must be
                           // unique within its table and hold only letters, digits and
                           // underscores.
                           return std::string(param.param.name);
                         });

// A tap whose processing fails (a listener throws, there is no camera to cast from) is
// reported once by the engine's guard and handled no more: later frames raise nothing again.
struct FailingTapCase {
  const char* name;
  void (*build)(TapToShootTest&);
  size_t raised;  // events raised by the tap (Shot or ShotNowhere)
};

// GoogleTest finds this by argument type. Without it a failure would print the raw bytes of the
// struct, pointers included.
void PrintTo(const FailingTapCase& c, std::ostream* os) {
  *os << c.name;
}

class FailingTapTest : public TapToShootTest, public testing::WithParamInterface<FailingTapCase> {};

TEST_P(FailingTapTest, AFailedTapIsHandledOnce) {
  GetParam().build(*this);
  Tap(Centre());
  // The exception does not leave the frame: the engine turns it into the one logged error counted
  // below.
  Frames(1);
  EXPECT_FALSE(handler->PendingClickPoint());
  // If the failed tap were still pending, each of these frames would raise its event or log its
  // error again.
  Frames(3);
  // A case raises one kind of event or none, so the sum is enough: 1 when a listener throws, 0
  // when there is no camera to cast from.
  EXPECT_EQ(shots.size() + misses.size(), GetParam().raised);
  EXPECT_EQ(Errors().size(), 1u);
}

const FailingTapCase kFailingTapCases[] = {
    {"ShotListenerThrows",
     [](TapToShootTest& t) {
       t.Ahead("Dummy", 20).AddComponent<TestShootTarget>();
       // Runs after the fixture's own recorder, which is why this case still counts one raised
       // event.
       t.handler->Shot.Subscribe([](IShootTarget&) { throw std::runtime_error("no weapon"); });
     },
     1},
    {"ShotNowhereListenerThrows",
     [](TapToShootTest& t) {
       t.handler->ShotNowhere.Subscribe([](Vec3, float) { throw std::runtime_error("no weapon"); });
     },
     1},
    {"NoCameraController", [](TapToShootTest& t) { t.handler->Inject(nullptr); }, 0},
    {"ControllerWithoutCamera", [](TapToShootTest& t) { t.rig->current = nullptr; }, 0},
};

INSTANTIATE_TEST_SUITE_P(Failures, FailingTapTest, testing::ValuesIn(kFailingTapCases),
                         [](const testing::TestParamInfo<FailingTapCase>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(TapToShootTest, AMissFliesAlongTheCameraRayOfTheTap) {
  // Moved and turned about two axes, so a direction in camera space or along a world axis would
  // not match.
  camera->GetTransform().SetPosition({2, 1, -3});
  camera->GetTransform().SetEulerAngles({10, 30, 0});
  const Vec2 point{200, 1500};
  Tap(point);
  Frames(1);
  ASSERT_EQ(misses.size(), 1u);
  const Vec3 expected = camera->ScreenPointToRay(Vec3(point, 0)).direction;
  EXPECT_NEAR(misses[0].direction.x, expected.x, 1e-6f);
  EXPECT_NEAR(misses[0].direction.y, expected.y, 1e-6f);
  EXPECT_NEAR(misses[0].direction.z, expected.z, 1e-6f);
  EXPECT_NEAR(glm::length(misses[0].direction), 1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(misses[0].distance, 50);
}

TEST_F(TapToShootTest, RaysComeFromTheControllersCameraNotTheMainOne) {
  auto& side = Create("Side Camera").AddComponent<engine::Camera>();
  side.GetTransform().SetEulerAngles({0, 90, 0});  // looking along +X
  rig->current = &side;
  // The premise of the test: the fixture's camera is still the main one, and its centre ray would
  // hit "North" instead.
  ASSERT_EQ(engine::Camera::Main(), camera);
  Box("East", {20, 0, 0}).AddComponent<TestShootTarget>();
  Box("North", {0, 0, 20}).AddComponent<TestShootTarget>();
  Tap(Centre());
  Frames(1);
  EXPECT_EQ(shots, std::vector<IShootTarget*>{TargetOn(*ActiveScene().FindObject("East"))});
}

TEST_F(TapToShootTest, AHitDrawsACyanDebugLineForFifteenSeconds) {
  Ahead("Wall", 30);
  Tap(Centre());
  Frames(1);
  ASSERT_EQ(engine::DebugLines::Current().Lines().size(), 1u);
  // Copied, so that the checks do not depend on the list, which empties as time passes.
  const engine::DebugLine line = engine::DebugLines::Current().Lines()[0];
  EXPECT_EQ(line.color, (engine::Color{0, 1, 1, 1}));
  // The line runs from the ray's origin on the near plane to the point that was hit.
  EXPECT_NEAR(line.from.z, camera->nearClipPlane, 1e-5f);
  EXPECT_NEAR(line.to.z, camera->nearClipPlane + 30, 1e-4f);
  // 14.9 seconds leave the line just short of its 15; the 0.2 that follow bring it to 15.1.
  Seconds(14.9);
  EXPECT_EQ(engine::DebugLines::Current().Lines().size(), 1u);
  Seconds(0.2);
  EXPECT_TRUE(engine::DebugLines::Current().Lines().empty());

  Tap({10, 10});  // into the sky: no line
  Frames(1);
  // The wall has no shoot target, so the first tap was a miss as well.
  EXPECT_EQ(misses.size(), 2u);
  EXPECT_TRUE(engine::DebugLines::Current().Lines().empty());
}

TEST_F(TapToShootTest, SwitchingOffAndOnAnnouncesTheStateAndSwitchesTheTapImage) {
  handler->SetEnabled(false);
  EXPECT_FALSE(image->IsEnabled());
  EXPECT_EQ(states, std::vector<bool>{false});
  handler->SetEnabled(true);
  EXPECT_TRUE(image->IsEnabled());
  EXPECT_EQ(states, (std::vector<bool>{false, true}));
  // Deactivating the surface's object disables the handler as well.
  handler->GetSceneObject().SetActive(false);
  // The object's switch goes through the same announcements, adding one more false and true.
  handler->GetSceneObject().SetActive(true);
  EXPECT_EQ(states, (std::vector<bool>{false, true, false, true}));
}

TEST_F(TapToShootTest, TapsWhileSwitchedOffAreLostNotQueued) {
  Ahead("Wall", 30);
  handler->SetEnabled(false);
  Tap(Centre());
  Frames(1);
  // Handed over directly, past the event system, so the handler itself has to turn the tap down.
  engine::PointerEventData direct;
  direct.position = Centre();
  handler->OnPointerClick(direct);
  EXPECT_FALSE(handler->PendingClickPoint());
  handler->SetEnabled(true);
  // A tap that had been kept while the handler was off would be processed in these frames.
  Frames(2);
  EXPECT_TRUE(misses.empty());
  EXPECT_TRUE(shots.empty());

  // A fresh tap still works, so the silence above came from the switch and not from a broken
  // setup.
  Tap(Centre());
  Frames(1);
  EXPECT_EQ(misses.size(), 1u);
}

}  // namespace
}  // namespace weapons_test
