// The animation event relay: receivers by name, the slow-motion argument, chains of listeners
// into a root, and connecting controllers' objects to a root.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animation_controller.h"
#include "engine/animation/animation_controller_loader.h"
#include "engine/reflect/type_registry.h"
#include "game/player/animation_event_listener.h"
#include "game/player/animation_event_listener_ex.h"
#include "tests/support/engine_test.h"

namespace {

/// Records what a listener raises, as "shot" and "slowmo:on" / "slowmo:off".
struct Heard {
  std::vector<std::string> events;
  // The handlers point at this Heard, so it must stay alive and in place for as long as the
  // listener raises events.
  void Listen(AnimationEventListener& listener) {
    listener.Shot.Subscribe([this] { events.push_back("shot"); });
    listener.SlowmoSwitch.Subscribe(
        [this](bool on) { events.push_back(on ? "slowmo:on" : "slowmo:off"); });
  }
};

class AnimationEventListenerTest : public testing_support::EngineTest {
 protected:
  AnimationEventListener& Listener(const std::string& name) {
    return Create(name).AddComponent<AnimationEventListener>();
  }
  // The child is created detached and handed over to the parent's transform, which owns it from
  // then on.
  engine::SceneObject& Child(engine::SceneObject& parent, const std::string& name) {
    return parent.GetTransform().AdoptChild(engine::SceneObject::CreateDetached(name));
  }
};

using Events = std::vector<std::string>;

TEST_F(AnimationEventListenerTest, SlowmoIsOnForExactlyOne) {
  struct Case {
    int arg;
    const char* heard;
  };
  // The values 2, -1 and 11 show that being non-zero is not enough: the argument is compared with
  // 1, not read as a truth value.
  const Case cases[] = {{1, "slowmo:on"},
                        {0, "slowmo:off"},
                        {2, "slowmo:off"},
                        {-1, "slowmo:off"},
                        {11, "slowmo:off"}};
  for (const Case& c : cases) {
    auto& listener = Listener("Body");
    Heard heard;
    heard.Listen(listener);
    listener.Anim_Slowmo(c.arg);
    EXPECT_EQ(heard.events, Events{c.heard}) << "argument " << c.arg;
  }
  auto& listener = Listener("Body");
  Heard heard;
  heard.Listen(listener);
  // The underscored form takes the flag directly as a bool and raises the same event as the
  // integer form.
  listener._Anim_Slowmo(true);
  listener._Anim_Slowmo(false);
  listener.Anim_Shot();
  EXPECT_EQ(heard.events, (Events{"slowmo:on", "slowmo:off", "shot"}));
}

TEST_F(AnimationEventListenerTest, ChainsRelayToTheRootWithTheSameFlag) {
  auto& root = Listener("Root");
  auto& arm = Listener("Arm");
  auto& hand = Listener("Hand");
  // Attach makes the receiver listen to the listener it is given, so the chain is linked from the
  // top down while events travel from the hand to the arm and on to the root.
  root.Attach(&arm);
  arm.Attach(&hand);
  Heard atRoot;
  Heard atArm;
  atRoot.Listen(root);
  atArm.Listen(arm);

  hand.Anim_Shot();
  hand.Anim_Slowmo(1);
  arm._Anim_Slowmo(false);
  // The third event starts at the arm, not the hand. A listener's handlers hear both what it
  // raises itself and what it relays, so root and arm end up with the same list.
  EXPECT_EQ(atRoot.events, (Events{"shot", "slowmo:on", "slowmo:off"}));
  EXPECT_EQ(atArm.events, (Events{"shot", "slowmo:on", "slowmo:off"}));

  // Events go up the chain only.
  Heard atHand;
  atHand.Listen(hand);
  root.Anim_Shot();
  EXPECT_TRUE(atHand.events.empty());
  EXPECT_EQ(atArm.events.size(), 3u);
}

TEST_F(AnimationEventListenerTest, AttachingTwiceRelaysOnce) {
  auto& root = Listener("Root");
  auto& arm = Listener("Arm");
  root.Attach(&arm);
  // Without a check for duplicates the root would subscribe again and hear each of the arm's
  // events twice. Attaching null adds no child either.
  root.Attach(&arm);
  root.Attach(nullptr);
  EXPECT_EQ(root.Children().size(), 1u);
  Heard heard;
  heard.Listen(root);
  arm.Anim_Shot();
  arm.Anim_Slowmo(1);
  EXPECT_EQ(heard.events, (Events{"shot", "slowmo:on"}));
}

TEST_F(AnimationEventListenerTest, ADestroyedRootIsNoLongerCalled) {
  auto& root = Listener("Root");
  auto& arm = Listener("Arm");
  auto& leg = Listener("Leg");
  root.Attach(&arm);
  root.Attach(&leg);
  Heard heard;
  heard.Listen(root);
  // The root is removed at once, without waiting for the end of a frame, so the children raise
  // their events directly after it is gone.
  Eng().DestroyImmediate(&root.GetSceneObject());
  // The root's subscriptions died with it: raising on the children touches nothing freed.
  arm.Anim_Shot();
  leg._Anim_Slowmo(true);
  EXPECT_TRUE(heard.events.empty());
}

TEST_F(AnimationEventListenerTest, ConnectAddsAListenerOnlyWhereThereIsNone) {
  auto& root = Listener("Root");
  engine::SceneObject& body = Create("Body");
  auto& bodyController = body.AddComponent<engine::AnimationController>();
  engine::SceneObject& arm = Create("Arm");
  auto& armController = arm.AddComponent<engine::AnimationController>();
  auto& armListener = arm.AddComponent<AnimationEventListener>();

  // The body has no listener, so connecting gives it one. The arm's existing listener is reused,
  // and connecting it again adds neither a component nor a child. The children are listed in the
  // order of connection.
  AnimationEventListenerEx::ConnectToEventListener(bodyController, root);
  AnimationEventListenerEx::ConnectToEventListener(armController, root);
  AnimationEventListenerEx::ConnectToEventListener(armController, root);

  ASSERT_EQ(body.GetComponents<AnimationEventListener>().size(), 1u);
  EXPECT_EQ(arm.GetComponents<AnimationEventListener>().size(), 1u);
  ASSERT_EQ(root.Children().size(), 2u);
  EXPECT_EQ(root.Children()[0].Get(), body.GetComponent<AnimationEventListener>());
  EXPECT_EQ(root.Children()[1].Get(), &armListener);
}

TEST_F(AnimationEventListenerTest, ClipEventsReachTheRootThroughTheirNames) {
  engine::SceneObject& actor = Create("Actor");
  auto& root = actor.AddComponent<AnimationEventListener>();
  engine::SceneObject& arm = Child(actor, "Arm");
  auto& controller = arm.AddComponent<engine::AnimationController>();
  controller.SetController(engine::ParseAnimationController(R"({
      "layers": [{"name": "Base", "states": [{"name": "Fire", "clip": "Fire"}]}],
      "clips": [{"name": "Fire", "length": 1, "events": [
        {"time": 0.1, "function": "Anim_Shot"},
        {"time": 0.2, "function": "Anim_Slowmo", "arg": 1},
        {"time": 0.3, "function": "Anim_Slowmo", "arg": 2},
        {"time": 0.4, "function": "_Anim_Slowmo", "arg": true},
        {"time": 0.5, "function": "_Anim_Slowmo", "arg": false}]}]})",
                                                            "arm.json"));
  // The controller sits on the arm while the root listener sits on the actor. Connecting puts a
  // listener on the arm, which the clip's function names can reach and which relays to the root.
  AnimationEventListenerEx::ConnectToEventListener(controller, root);
  Heard heard;
  heard.Listen(root);
  // A single step over the whole clip crosses all five events, and they have to arrive in time
  // order. The integer 2 at 0.3 s gives "off", by the rule tested above.
  controller.Advance(1.0f);
  EXPECT_EQ(heard.events, (Events{"shot", "slowmo:on", "slowmo:off", "slowmo:on", "slowmo:off"}));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(AnimationEventListenerTest, AttachIsCallableByName) {
  auto& root = Listener("Root");
  auto& arm = Listener("Arm");
  // The reference names the arm's object rather than its listener, so the call has to find the
  // listener on that object.
  const engine::Ref<engine::Object> target(&arm.GetSceneObject());
  EXPECT_TRUE(engine::TypeRegistry::Global().InvokeMethod(root, "Attach", target));
  EXPECT_EQ(root.Children().size(), 1u);
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
