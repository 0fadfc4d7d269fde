// The camera rig: the stack of virtual cameras, the level-start reset, the death cut, the order
// of the after-update, the look-at fades, the billboard and the authored-callback front.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/camera/camera_group_composer.h"
#include "engine/reflect/type_registry.h"
#include "game/injection/injector.h"
#include "game/player/billboard.h"
#include "game/player/cam_controller.h"
#include "game/player/camera_controller.h"
#include "tests/support/engine_test.h"

namespace {

using engine::VirtualCamera;
using Names = std::vector<std::string>;

// Fixture with a main camera, a blender, a look-at group and four virtual cameras, of which only A
// starts enabled. Tests wire them into a controller with Rig and let a frame run before asking
// which camera is live.
class CamControllerTest : public testing_support::EngineTest {
 protected:
  CamControllerTest() {
    // Bindings are global to the process. They are cleared here and again in the destructor, so
    // that a controller bound by one test is not injected into the next.
    kantrel::Injector::ResetForTesting();
    engine::SceneObject& main = Create("Main");
    camera = &main.AddComponent<engine::Camera>();
    camera->isMain = true;
    engine::SceneObject& brainObject = Create("Brain");
    blender = &brainObject.AddComponent<engine::CameraBlender>();
    blender->outputCamera = camera;
    // Cuts take no blending time, so one frame is enough for a newly enabled camera to become the
    // live one.
    blender->blendStyle = engine::CameraBlendStyle::Cut;

    player = &Create("Player").GetTransform();
    player->SetPosition({0, 0, 10});
    engine::SceneObject& groupObject = Create("LookAtGroup");
    group = &groupObject.AddComponent<engine::CameraTargetGroup>();
    // In manual mode the group is recomputed only when it is told to, which makes the order of the
    // controller's after-update visible.
    group->updateMode = engine::CameraUpdateMode::Manual;
    // Each entry is target, weight and radius. Entry 0 is the player; entry 1 is the empty slot
    // that LookAt fills and LookAtNone clears.
    group->targets = {{player, 1.0f, 0.5f}, {{}, 0.0f, 0.0f}};

    a = &Vcam("A", true);
    b = &Vcam("B", false);
    c = &Vcam("C", false);
    death = &Vcam("Death", false);
  }
  ~CamControllerTest() override { kantrel::Injector::ResetForTesting(); }

  VirtualCamera& Vcam(const std::string& name, bool enabled) {
    auto& v = Create(name).AddComponent<VirtualCamera>();
    v.SetEnabled(enabled);
    return v;
  }
  /// The controller on an object that wakes once its fields are set.
  CamController& Rig(std::vector<VirtualCamera*> stack) {
    engine::SceneObject& object = Create("Rig");
    object.SetActive(false);
    auto& rig = object.AddComponent<CamController>();
    rig.brain = blender;
    rig.current = camera;
    for (VirtualCamera* v : stack) rig.vcams.emplace_back(v);
    rig.cTargetGroup = group;
    rig.deathCam = death;
    object.SetActive(true);
    return rig;
  }
  static Names Stack(const CamController& rig) {
    Names names;
    // A reference whose camera no longer exists is still listed, so the names always show the full
    // depth of the stack.
    for (const auto& v : rig.vcams) names.push_back(v ? v->GetName() : "<gone>");
    return names;
  }
  // The order is fixed as A, B, C, Death and says nothing about the stack. It reads raw pointers,
  // so it must not be called after a frame has removed a destroyed camera.
  Names Enabled() const {
    Names names;
    for (VirtualCamera* v : {a, b, c, death})
      if (v->IsEnabled()) names.push_back(v->GetName());
    return names;
  }
  const engine::CameraTarget& LookAtEntry() const { return group->targets.at(1); }

  engine::Camera* camera = nullptr;
  engine::CameraBlender* blender = nullptr;
  engine::CameraTargetGroup* group = nullptr;
  engine::Transform* player = nullptr;
  VirtualCamera* a = nullptr;
  VirtualCamera* b = nullptr;
  VirtualCamera* c = nullptr;
  VirtualCamera* death = nullptr;
};

TEST_F(CamControllerTest, WakeUpTakesTheBottomCameraAndTheZoomFramingSize) {
  auto& zoomCam = Vcam("Zoom", false);
  zoomCam.GetSceneObject().AddComponent<engine::CameraGroupComposer>().framingSize = 0.6f;
  engine::SceneObject& object = Create("Rig");
  object.SetActive(false);
  auto& rig = object.AddComponent<CamController>();
  // B comes first and is therefore the bottom, although A is the enabled one: position decides the
  // default camera, not the enabled state.
  rig.vcams = {b, a};
  rig.zoominCam = &zoomCam;
  object.SetActive(true);
  EXPECT_EQ(rig.DefaultCamera(), b);
  EXPECT_FLOAT_EQ(rig.DefaultFrameSize(), 0.6f);

  // Without a composer on the zoom camera, or without cameras, both stay unset.
  auto& bare = Rig({});
  EXPECT_EQ(bare.DefaultCamera(), nullptr);
  EXPECT_FLOAT_EQ(bare.DefaultFrameSize(), 0.0f);
}

TEST_F(CamControllerTest, PushOfAStackedCameraEnablesItInPlaceAndPopTakesTheTop) {
  auto& rig = Rig({a});
  // A push enables the new camera and turns the previous one off, so after both pushes C alone is
  // on.
  rig.Push(b);
  rig.Push(c);
  EXPECT_EQ(Stack(rig), (Names{"A", "B", "C"}));
  EXPECT_EQ(Enabled(), Names{"C"});

  rig.Push(a);  // already stacked: enabled, but it keeps its place at the bottom
  EXPECT_EQ(Stack(rig), (Names{"A", "B", "C"}));
  EXPECT_EQ(Enabled(), Names{"A"});
  Frames(1);
  EXPECT_EQ(rig.CurrentVCam(), &a->GetSceneObject());

  // Had the live camera been removed instead of the top entry, the stack would read B, C. A goes
  // off as B comes on.
  rig.Pop();  // drops C, which was not the live camera, and goes live on B
  EXPECT_EQ(Stack(rig), (Names{"A", "B"}));
  EXPECT_EQ(Enabled(), Names{"B"});
  Frames(1);
  EXPECT_EQ(rig.CurrentVCam(), &b->GetSceneObject());
}

TEST_F(CamControllerTest, PopNeverTakesTheLastCamera) {
  auto& rig = Rig({a});
  rig.Push(b);
  rig.Pop();
  rig.Pop();
  EXPECT_EQ(Stack(rig), Names{"A"});
  EXPECT_EQ(Enabled(), Names{"A"});

  // With A off beforehand, a pop that switched the remaining camera back on would be noticed too.
  a->SetEnabled(false);
  rig.Pop();  // one camera: not even the disabling happens
  EXPECT_EQ(Stack(rig), Names{"A"});
  EXPECT_FALSE(a->IsEnabled());

  auto& empty = Rig({});
  // B is enabled but in no stack, so popping the empty stack has to leave it alone.
  b->SetEnabled(true);
  empty.Pop();
  EXPECT_TRUE(empty.vcams.empty());
  EXPECT_TRUE(b->IsEnabled());
}

TEST_F(CamControllerTest, DefaultDestroysTheOthersAndLeavesTheDefaultCameraTwice) {
  auto& rig = Rig({a, b});
  rig.Push(c);
  rig.Default();
  EXPECT_EQ(Stack(rig), (Names{"A", "A"}));
  EXPECT_EQ(Enabled(), Names{"A"});
  // The destruction is only pending here, so the cameras can still be questioned. One frame later
  // the scene no longer contains them. The death camera was never stacked and is spared.
  EXPECT_TRUE(b->GetSceneObject().IsDestroyPending());
  EXPECT_TRUE(c->GetSceneObject().IsDestroyPending());
  EXPECT_FALSE(death->GetSceneObject().IsDestroyPending());
  Frames(1);
  EXPECT_EQ(ActiveScene().FindObject("B"), nullptr);
  EXPECT_EQ(ActiveScene().FindObject("C"), nullptr);
  EXPECT_EQ(rig.CurrentVCam(), &a->GetSceneObject());

  // Both entries are the same camera, so this pop removes one and A still ends up enabled. The
  // next pop finds a single entry and does nothing.
  rig.Pop();  // one extra pop before the stack refuses
  EXPECT_EQ(Stack(rig), Names{"A"});
  EXPECT_TRUE(a->IsEnabled());
  rig.Pop();
  EXPECT_EQ(Stack(rig), Names{"A"});
}

TEST_F(CamControllerTest, DeadCutsToTheDeathCameraAndLeavesTheStack) {
  death->priority = 5;  // lower than the others: enabling alone decides here
  auto& rig = Rig({a});
  rig.Push(b);
  rig.Dead();
  // The stacked cameras are switched off but keep their entries, and the death camera is not added
  // to them.
  EXPECT_EQ(Stack(rig), (Names{"A", "B"}));
  EXPECT_EQ(Enabled(), Names{"Death"});
  Frames(1);
  EXPECT_EQ(rig.CurrentVCam(), &death->GetSceneObject());

  // The level start's reset touches only the stack: the death camera stays enabled.
  rig.Default();
  EXPECT_EQ(Stack(rig), (Names{"A", "A"}));
  EXPECT_EQ(Enabled(), (Names{"A", "Death"}));
}

TEST_F(CamControllerTest, RemoveDisablesAndDropsTheFirstOccurrence) {
  auto& rig = Rig({a});
  // Default is used here to get A into the stack twice, which gives Remove a duplicate to deal
  // with.
  rig.Default();
  rig.Push(b);
  EXPECT_EQ(Stack(rig), (Names{"A", "A", "B"}));
  // Of the entries A, A, B only the first goes, leaving A, B.
  rig.Remove(a);
  EXPECT_EQ(Stack(rig), (Names{"A", "B"}));
  rig.Remove(b);
  EXPECT_EQ(Stack(rig), Names{"A"});
  // Unlike Pop, Remove does not enable the camera that is left on top, so after B is gone none is
  // on.
  EXPECT_TRUE(Enabled().empty());
  rig.Remove(c);  // not stacked: only disabled
  EXPECT_EQ(Stack(rig), Names{"A"});
}

TEST_F(CamControllerTest, AfterUpdateFramesTheTargetGroupBeforeTheBlender) {
  // A camera at the origin looks at the group; the group only moves when the controller
  // updates it, so the camera aims at the player's new place only if the group went first.
  a->SetLookAt(&group->GetTransform());
  auto& rig = Rig({a});
  EXPECT_EQ(rig.CurrentVCam(), nullptr);  // the blender has not run yet
  Frames(1);
  EXPECT_EQ(rig.CurrentVCam(), &a->GetSceneObject());
  // The player moves from straight ahead to the diagonal. The right aim then has equal x and z,
  // about 0.71 each, while an aim at the old place would leave x near 0.
  player->SetPosition({10, 0, 10});
  Frames(1);
  EXPECT_NEAR(group->GetCenter().x, 10.0f, 1e-4f);
  const engine::Vec3 forward = camera->GetTransform().Forward();
  EXPECT_NEAR(forward.x, forward.z, 1e-3f);
  EXPECT_GT(forward.x, 0.5f);
}

TEST_F(CamControllerTest, LookAtOnAnEmptyEntryOnlyFadesIn) {
  auto& rig = Rig({a});
  engine::Transform& target = Create("Target").GetTransform();
  // There is no old target to fade out, so the new target and its radius are in place after one
  // frame and only the weight still has to climb to 0.3.
  rig.LookAt(&target);
  Frames(1);
  EXPECT_EQ(LookAtEntry().target.Get(), &target);
  EXPECT_FLOAT_EQ(LookAtEntry().radius, 1.0f);
  // The weight is sampled halfway through the fade, then again 0.35 s later when it must have
  // arrived exactly.
  Seconds(0.25);
  EXPECT_GT(LookAtEntry().weight, 0.0f);
  EXPECT_LT(LookAtEntry().weight, 0.3f);
  Seconds(0.35);
  EXPECT_FLOAT_EQ(LookAtEntry().weight, 0.3f);
  EXPECT_EQ(LookAtEntry().target.Get(), &target);
}

TEST_F(CamControllerTest, LookAtFadesTheOldTargetOutBeforeTheNewOneComesIn) {
  auto& rig = Rig({a});
  engine::Transform& old = Create("Old").GetTransform();
  engine::Transform& next = Create("Next").GetTransform();
  // The slot starts occupied at full weight. Its radius of 2 differs from the 1 that LookAt sets,
  // so the last check proves that it was replaced.
  group->targets[1] = {&old, 0.3f, 2.0f};
  rig.LookAt(&next);
  // The samples fall at 0.25 s, 0.55 s and 1.05 s: the old target fading out, the new one fading
  // in, and the new one settled. The target is swapped between the two fades, so the view does not
  // jump.
  Seconds(0.25);
  EXPECT_EQ(LookAtEntry().target.Get(), &old);
  EXPECT_GT(LookAtEntry().weight, 0.0f);
  EXPECT_LT(LookAtEntry().weight, 0.3f);
  Seconds(0.3);
  EXPECT_EQ(LookAtEntry().target.Get(), &next);
  EXPECT_LT(LookAtEntry().weight, 0.3f);
  Seconds(0.5);
  EXPECT_EQ(LookAtEntry().target.Get(), &next);
  EXPECT_FLOAT_EQ(LookAtEntry().weight, 0.3f);
  EXPECT_FLOAT_EQ(LookAtEntry().radius, 1.0f);
}

TEST_F(CamControllerTest, LookAtNoneFadesOutThenEmptiesTheEntry) {
  auto& rig = Rig({a});
  engine::Transform& old = Create("Old").GetTransform();
  group->targets[1] = {&old, 0.3f, 1.0f};
  rig.LookAtNone();
  Seconds(0.25);
  EXPECT_EQ(LookAtEntry().target.Get(), &old);
  EXPECT_LT(LookAtEntry().weight, 0.3f);
  Seconds(0.3);
  // The entry is emptied in place and not erased. The group keeps its two entries, so index 1
  // remains available for the next look-at.
  EXPECT_FALSE(LookAtEntry().target.WasSet());
  EXPECT_FLOAT_EQ(LookAtEntry().weight, 0.0f);
  EXPECT_FLOAT_EQ(LookAtEntry().radius, 0.0f);
  EXPECT_EQ(group->targets.size(), 2u);
}

TEST_F(CamControllerTest, TwoLookAtsInARowRunSideBySideAndTheLaterWins) {
  auto& rig = Rig({a});
  engine::Transform& old = Create("Old").GetTransform();
  engine::Transform& first = Create("First").GetTransform();
  engine::Transform& second = Create("Second").GetTransform();
  group->targets[1] = {&old, 0.3f, 1.0f};
  rig.LookAt(&first);
  // One frame lets the first look-at get going, so that the second one overlaps with it.
  Frames(1);
  rig.LookAt(&second);
  // Longer than a fade-out followed by a fade-in, so both look-ats have finished and the final
  // state of the entry can be checked.
  Seconds(1.2);
  EXPECT_EQ(LookAtEntry().target.Get(), &second);
  EXPECT_FLOAT_EQ(LookAtEntry().weight, 0.3f);
}

TEST_F(CamControllerTest, BillboardFacesTheLiveCameraOnceInjected) {
  a->GetTransform().SetPosition({0, 0, 0});
  b->GetTransform().SetPosition({-5, 0, 5});
  auto& rig = Rig({a});
  // The binding has to exist before the billboard is added, because that is when it receives its
  // controller. The next test leaves the binding out.
  kantrel::Injector::Bind<CamController>(&rig);
  engine::SceneObject& sign = Create("Sign");
  sign.GetTransform().SetPosition({5, 0, 5});
  auto& billboard = sign.AddComponent<Billboard>();
  EXPECT_EQ(billboard.GetCamController(), &rig);

  Frames(1);
  // The sign stands at (5,0,5), so facing the origin gives a forward of about (-0.71, 0, -0.71).
  engine::Vec3 forward = sign.GetTransform().Forward();
  EXPECT_NEAR(forward.x, forward.z, 1e-3f);  // towards A at the origin
  EXPECT_LT(forward.x, -0.5f);

  // B stands at (-5,0,5), at the same z as the sign. The sign has to follow the change of live
  // camera within the same frame.
  rig.Push(b);
  Frames(1);
  forward = sign.GetTransform().Forward();
  EXPECT_NEAR(forward.x, -1.0f, 1e-3f);  // towards B, straight along -X
}

TEST_F(CamControllerTest, BillboardWithoutAControllerStaysAsItIs) {
  Rig({a});
  engine::SceneObject& sign = Create("Sign");
  sign.GetTransform().SetPosition({5, 0, 5});
  auto& billboard = sign.AddComponent<Billboard>();  // nothing bound: injected with null
  Frames(2);
  EXPECT_EQ(billboard.GetCamController(), nullptr);
  // A forward of +Z is the unrotated state, so the sign has not been turned at all.
  EXPECT_NEAR(sign.GetTransform().Forward().z, 1.0f, 1e-6f);
}

TEST_F(CamControllerTest, CameraControllerPassesAuthoredCallsThrough) {
  auto& rig = Rig({a});
  kantrel::Injector::Bind<CamController>(&rig);
  auto& front = Create("Front").AddComponent<SplineScenario::CameraController>();
  EXPECT_EQ(front.GetCamController(), &rig);
  engine::SceneObject& target = Create("Target");
  const auto& registry = engine::TypeRegistry::Global();

  // The authored argument is a scene object, and the group entry has to end up with that object's
  // transform.
  ASSERT_TRUE(registry.InvokeMethod(front, "LookAt", engine::Ref<engine::Object>(&target)));
  // The slot was empty, so only the fade-in has to finish within this time.
  Seconds(0.6);
  EXPECT_EQ(LookAtEntry().target.Get(), &target.GetTransform());
  EXPECT_FLOAT_EQ(LookAtEntry().weight, 0.3f);

  ASSERT_TRUE(registry.InvokeMethod(front, "LookAtNone", {}));
  Seconds(0.6);
  EXPECT_FALSE(LookAtEntry().target);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(CamControllerTest, AnAuthoredRigWorksThroughItsMethodNames) {
  // The text is loaded into the scene that already holds the fixture's objects. The authored names
  // Cam, Start, Side and Grave differ from the fixture's, so the checks below tell the two sets
  // apart.
  engine::AssetLibrary::Current().LoadSceneText(R"({"name": "S", "objects": [
    {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Engine.Camera", "id": "cam"}]},
    {"name": "Brain", "components": [{"type": "Engine.CameraBlender", "id": "brain",
                                      "fields": {"blendStyle": "Cut"}}]},
    {"name": "Group", "components": [{"type": "Engine.CameraTargetGroup", "id": "group",
      "fields": {"updateMode": "Manual", "targets": [{"target": {"ref": "hero"}, "weight": 1},
                                                     {"weight": 0}]}}]},
    {"name": "Hero", "id": "hero", "transform": {"position": [0, 0, 10]}},
    {"name": "Start", "components": [{"type": "Engine.VirtualCamera", "id": "start"}]},
    {"name": "Side", "components": [{"type": "Engine.VirtualCamera", "id": "side",
                                     "enabled": false}]},
    {"name": "Grave", "components": [{"type": "Engine.VirtualCamera", "id": "grave",
                                      "enabled": false}]},
    {"name": "Rig", "components": [{"type": "CamController", "fields": {
      "brain": {"ref": "brain"}, "current": {"ref": "cam"}, "vcams": [{"ref": "start"}],
      "cTargetGroup": {"ref": "group"}, "deathCam": {"ref": "grave"},
      "playerLookatTarget": {"ref": "hero"}}}]}]})",
                                                "rig.json", ActiveScene());
  auto* rig = ActiveScene().FindObject("Rig")->GetComponent<CamController>();
  ASSERT_NE(rig, nullptr);
  auto* side = ActiveScene().FindObject("Side")->GetComponent<VirtualCamera>();
  ASSERT_NE(rig->CurrentCamera(), nullptr);
  EXPECT_EQ(rig->CurrentCamera()->GetName(), "Cam");
  EXPECT_EQ(rig->DefaultCamera()->GetName(), "Start");
  const auto& registry = engine::TypeRegistry::Global();

  // The camera is passed as a plain object reference, the form an authored call has; the registry
  // has to match it to the parameter of Push.
  ASSERT_TRUE(registry.InvokeMethod(*rig, "Push", engine::Ref<engine::Object>(side)));
  Frames(1);
  EXPECT_EQ(rig->CurrentVCam(), &side->GetSceneObject());
  ASSERT_TRUE(registry.InvokeMethod(*rig, "Pop", {}));
  Frames(1);
  EXPECT_EQ(rig->CurrentVCam()->GetName(), "Start");
  // The death camera is authored as disabled and is not in vcams, so it can only become live
  // through this call.
  ASSERT_TRUE(registry.InvokeMethod(*rig, "Dead", {}));
  Frames(1);
  EXPECT_EQ(rig->CurrentVCam()->GetName(), "Grave");
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
