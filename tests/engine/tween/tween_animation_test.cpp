// Authored tween animations: settings read from content, auto-play, replay from the first
// start value, fresh tweens for sequences, calls by name, and targets that lack what the kind
// needs.

#include <gtest/gtest.h>

#include "engine/assets/asset_library.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_registry.h"
#include "engine/tween/tween_animation.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "tests/support/engine_test.h"

namespace {

namespace tw = engine::tween;
using engine::Vec3;
using tw::TweenAnimation;

// Pulse plays by itself and loops without end, while Nudge and Panel wait to be started. Nudge
// moves Pulse through the "pulse" id and not its own object, so the tests read Pulse's position
// after playing Nudge. Pulse is a plain object without a rect, which the test for unsuitable
// targets relies on.
constexpr const char* kScene = R"({
  "name": "Animated",
  "objects": [
    {"name": "Pulse", "id": "pulse",
     "components": [{"type": "Engine.TweenAnimation", "fields": {
        "kind": "LocalScale", "endValue": [2, 2, 2], "duration": 0.5, "ease": "Linear",
        "loops": -1, "loopType": "Yoyo"}}]},
    {"name": "Nudge",
     "components": [{"type": "Engine.TweenAnimation", "fields": {
        "kind": "LocalMove", "target": {"ref": "pulse"}, "endValue": [0, 1, 0],
        "relative": true, "duration": 0.25, "ease": "OutQuad", "autoPlay": false}}]},
    {"name": "Panel", "rect": true,
     "components": [
       {"type": "Engine.UI.CanvasGroup", "fields": {"alpha": 1}},
       {"type": "Engine.TweenAnimation", "fields": {
          "kind": "Fade", "endValue": [0, 0, 0], "duration": 1, "delay": 0.5, "ease": 0,
          "timeMode": "Real", "autoPlay": false}}]}
  ]})";

class TweenAnimationTest : public testing_support::EngineTest {
 protected:
  // Loads a new copy of the scene for each test and runs no frame, so a test can still change a
  // field such as autoPlay before auto-play looks at it.
  void SetUp() override {
    Eng().GetSystem<engine::AssetLibrary>().LoadSceneText(kScene, "animated.json", ActiveScene());
  }
  // The name must be that of an object in kScene that carries a TweenAnimation.
  TweenAnimation& Animation(const std::string& object) {
    return *ActiveScene().FindObject(object)->GetComponent<TweenAnimation>();
  }
  engine::Transform& TransformOf(const std::string& object) {
    return ActiveScene().FindObject(object)->GetTransform();
  }
};

TEST_F(TweenAnimationTest, AuthoredSettingsAndAutoPlay) {
  TweenAnimation& pulse = Animation("Pulse");
  EXPECT_EQ(pulse.kind, tw::TweenAnimationKind::LocalScale);
  EXPECT_EQ(pulse.loopType, tw::LoopType::Yoyo);
  // Loading only fills the fields. The tween is made in the first frame.
  EXPECT_FALSE(pulse.GetTween().IsSet());
  Frames(1);  // first frame: auto-play; made this frame, so not moved yet
  EXPECT_TRUE(pulse.GetTween().IsPlaying());
  Seconds(0.5);
  EXPECT_NEAR(TransformOf("Pulse").GetLocalScale().x, 2.0f, 1e-3f);
  // The first loop took 0.5 s from 1 to 2. Half of the second loop, going back, brings the scale
  // to 1.5.
  Seconds(0.25);
  EXPECT_NEAR(TransformOf("Pulse").GetLocalScale().x, 1.5f, 1e-3f);
  // With autoPlay off no tween exists even after many frames.
  EXPECT_FALSE(Animation("Nudge").GetTween().IsSet());
}

TEST_F(TweenAnimationTest, RestartReplaysFromTheFirstStartValue) {
  // Set before the first frame, so Pulse's own animation does not start and Nudge is the only one
  // at work.
  Animation("Pulse").autoPlay = false;
  TweenAnimation& nudge = Animation("Nudge");
  nudge.Restart();
  Seconds(0.5);
  EXPECT_EQ(TransformOf("Pulse").GetLocalPosition(), Vec3(0, 1, 0));
  EXPECT_TRUE(nudge.GetTween().IsActive());  // kept for replays
  // The end is relative, so a replay that read the current position again would climb by one more
  // unit. It has to reuse the first start value (0, 0, 0).
  nudge.Restart();
  Seconds(0.5);
  EXPECT_EQ(TransformOf("Pulse").GetLocalPosition(), Vec3(0, 1, 0));  // not (0, 2, 0)
  // Unlike completion, Kill also clears the component's handle, so IsSet turns false and not just
  // IsActive.
  nudge.Kill();
  EXPECT_FALSE(nudge.GetTween().IsSet());
}

TEST_F(TweenAnimationTest, CreateTweenGivesAFreshTweenForSequences) {
  TweenAnimation& panel = Animation("Panel");
  bool done = false;
  tw::Sequence s = tw::NewSequence();
  // Each call makes a separate tween with the authored settings, delay included. The two are
  // joined and so run at the same time on the same alpha.
  s.Join(panel.CreateTween()).Join(panel.CreateTween()).OnComplete([&] { done = true; });
  EXPECT_EQ(s.ChildCount(), 2);
  // The component does not keep what CreateTween returns, so its own playback stays untouched.
  EXPECT_FALSE(panel.GetTween().IsSet());
  // The authored delay takes the first 0.5 s, which leaves half of the 1 s fade: alpha goes from 1
  // to 0.5. The sequence is done at 0.5 + 1 = 1.5 s.
  Seconds(1.0);
  auto* group = ActiveScene().FindObject("Panel")->GetComponent<engine::CanvasGroup>();
  EXPECT_NEAR(group->GetAlpha(), 0.5f, 1e-3f);
  EXPECT_FALSE(done);
  Seconds(0.5);
  EXPECT_EQ(group->GetAlpha(), 0.0f);
  EXPECT_TRUE(done);
}

TEST_F(TweenAnimationTest, OperationsAreCallableByName) {
  TweenAnimation& nudge = Animation("Nudge");
  const auto& registry = engine::TypeRegistry::Global();
  // The compiler cannot check these strings; they must match the names under which the methods are
  // registered.
  EXPECT_TRUE(registry.InvokeMethod(nudge, "Play", {}));
  EXPECT_TRUE(nudge.GetTween().IsPlaying());
  EXPECT_TRUE(registry.InvokeMethod(nudge, "Pause", {}));
  EXPECT_FALSE(nudge.GetTween().IsPlaying());
  // Works on a paused tween, and before a frame has run. Completing therefore has to find the
  // start value itself and add the relative end: 0 + 1.
  EXPECT_TRUE(registry.InvokeMethod(nudge, "Complete", {}));
  EXPECT_EQ(TransformOf("Pulse").GetLocalPosition(), Vec3(0, 1, 0));
}

TEST_F(TweenAnimationTest, TargetWithoutWhatTheKindNeedsGivesNoTween) {
  TweenAnimation& nudge = Animation("Nudge");
  // The kind can change after loading because the tween is built from the fields when it is asked
  // for. Pulse, the target, has no RectTransform.
  nudge.kind = tw::TweenAnimationKind::AnchorPos;
  EXPECT_FALSE(nudge.CreateTween().IsSet());
  nudge.kind = tw::TweenAnimationKind::Color;
  // Play meets the same lack as CreateTween and leaves no running tween behind.
  nudge.Play();
  EXPECT_FALSE(nudge.GetTween().IsActive());
  // One warning for each attempt, in order, and each names the target and not the object that
  // holds the animation.
  EXPECT_EQ(Warnings(), (std::vector<std::string>{"TweenAnimation: Pulse has no RectTransform",
                                                  "TweenAnimation: Pulse has no Graphic"}));
}

TEST_F(TweenAnimationTest, DestroyingTheComponentKillsItsTween) {
  TweenAnimation& pulse = Animation("Pulse");
  Frames(2);
  // A copy of the handle, because the component cannot be asked once it is destroyed. Pulse loops
  // without end, so its tween cannot have finished by itself.
  tw::Tween t = pulse.GetTween();
  ASSERT_TRUE(t.IsActive());
  // Only the component goes. The transform it scales is still there, so the tween has to die with
  // the component and not with its target.
  Eng().DestroyImmediate(&pulse);
  EXPECT_FALSE(t.IsActive());
}

}  // namespace
