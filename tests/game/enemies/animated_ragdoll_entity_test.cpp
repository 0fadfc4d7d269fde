// The actor base: gathering controllers and animation events at wake-up, parameter writes and
// reads over several controllers, float and speed tweens, playback, and the ragdoll switch.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_registry.h"
#include "game/enemies/animated_ragdoll_entity.h"
#include "game/player/animation_event_listener.h"
#include "tests/game/enemies/enemies_test_support.h"

namespace enemies_test {
namespace {

using engine::AnimationController;
using Misc::AnimatedRagdollEntity;

// Stands in for a game enum passed through an integer parameter. The explicit values leave a gap
// at 1 and include a negative, so a conversion by position instead of by value would show: 2 must
// read back as Crouch, and Down must arrive as -1. Idle is 0, which is also what a read of an
// undeclared parameter gives.
enum class Stance : int { Idle = 0, Crouch = 2, Sprint = 3, Down = -1 };

// The only controller text here that declares "Burning", and the one where "SeePlayer" is a
// trigger. "SlowmoFactor" starts at 1, so a tween to 0 has a full unit to cover. "Shoot" lasts 2
// seconds here and 1 second in kWeapon.
const char* kBody = R"({"parameters": [
    {"name": "Movement", "type": "Int"}, {"name": "Burning", "type": "Bool"},
    {"name": "SeePlayer", "type": "Trigger"}, {"name": "SlowmoFactor", "type": "Float",
                                               "defaultFloat": 1}],
    "layers": [{"name": "Base", "states": [{"name": "Idle"}, {"name": "Shoot", "clip": "Shoot"}]}],
    "clips": [{"name": "Shoot", "length": 2}]})";
// Declares "SeePlayer" as a bool, not a trigger, and an integer "Movement".
const char* kWeapon = R"({"parameters": [
    {"name": "Movement", "type": "Int"}, {"name": "SeePlayer", "type": "Bool"},
    {"name": "SlowmoFactor", "type": "Float", "defaultFloat": 1}],
    "layers": [{"name": "Base", "states": [{"name": "Idle"}, {"name": "Shoot", "clip": "Shoot"}]}],
    "clips": [{"name": "Shoot", "length": 1}]})";
// Has neither parameters nor a "Shoot" state, so it shows what happens to a controller that cannot
// take a write or a playback request.
const char* kProp = R"({"layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})";

// Builds actors whose controllers differ in what they declare, so that a test can tell which of
// them a call reached. The pointers below are filled by the builder methods, so a test calls its
// builder before it uses them.
class RagdollEntityTest : public ActorTest {
 protected:
  /// An actor whose own object and child "Weapon" carry controllers, and a child "Prop" with a
  /// controller that declares no parameters.
  AnimatedRagdollEntity& ThreeControllers() {
    // The actor is assembled while inactive, because the entity gathers its controllers when it
    // wakes. Activation comes last, once each child and controller is in place.
    engine::SceneObject& actor = CreateInactive("Actor");
    body = &Controller(actor, kBody);
    weapon = &Controller(Child(actor, "Weapon"), kWeapon);
    prop = &Controller(Child(actor, "Prop"), kProp);
    auto& entity = actor.AddComponent<AnimatedRagdollEntity>();
    actor.SetActive(true);
    return entity;
  }
  // Unwraps the references in list order, so that one comparison covers identity, order and count.
  static std::vector<AnimationController*> Animators(const AnimatedRagdollEntity& entity) {
    std::vector<AnimationController*> out;
    for (const auto& ref : entity.animators) out.push_back(ref.Get());
    return out;
  }
  // Builds the key under which a float tween is recorded: the parameter name followed directly by
  // the controller's instance id, with no separator. For id 12, "SlowmoFactor" gives
  // "SlowmoFactor12". It has to match the entity's own key format, or the lookups with at() throw.
  static std::string Key(const std::string& name, const AnimationController& c) {
    return name + std::to_string(c.GetInstanceId());
  }

  // Null until a builder has run. ThreeControllers sets all three; Skeleton, in the derived
  // fixture, sets only this one.
  AnimationController* body = nullptr;
  AnimationController* weapon = nullptr;
  AnimationController* prop = nullptr;
};

// ---- wake-up ----------------------------------------------------------------------------------

TEST_F(RagdollEntityTest, WakeUpGathersControllersInHierarchyOrderAndRelaysTheirEvents) {
  engine::SceneObject& actor = CreateInactive("Actor");
  auto& own = Controller(actor, kProp);
  engine::SceneObject& arm = Child(actor, "Arm");
  auto& armController = Controller(arm, kProp);
  engine::SceneObject& hand = Child(arm, "Hand");
  // "Fire" is the only state and nothing plays it explicitly, so the controller has to enter it by
  // itself. The events lie at 0.5 and 0.6 seconds of a one-second clip, so the 0.7 seconds stepped
  // below pass each of them exactly once.
  auto& handController = Controller(hand, R"({"layers": [{"name": "Base", "states": [
      {"name": "Fire", "clip": "Fire"}]}], "clips": [{"name": "Fire", "length": 1, "events": [
      {"time": 0.5, "function": "Anim_Shot"}, {"time": 0.6, "function": "Anim_Slowmo",
                                               "arg": 1}]}]})");
  engine::SceneObject& held = Child(actor, "Held");
  // Added before wake-up, so this object already has a listener when the entity looks for objects
  // that lack one.
  auto& heldListener = held.AddComponent<AnimationEventListener>();
  auto& heldController = Controller(held, kProp);
  // Inactive when the actor wakes, so its controller must be missing from the gathered list and it
  // must get no listener.
  engine::SceneObject& hidden = Child(actor, "Hidden");
  hidden.SetActive(false);
  Controller(hidden, kProp);
  auto& entity = actor.AddComponent<AnimatedRagdollEntity>();
  actor.SetActive(true);

  // The order is depth first, parents before children: Hand comes before Held although Held is a
  // direct child of the actor. The order matters because reads take the first controller that has
  // the parameter.
  EXPECT_EQ(Animators(entity), (std::vector<AnimationController*>{
                                   &own, &armController, &handController, &heldController}));
  AnimationEventListener* root = entity.eventListener.Get();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root, actor.GetComponent<AnimationEventListener>());
  // The root listener sits on the actor's own object, which also carries a controller. It must
  // serve both purposes and not be added twice.
  EXPECT_EQ(actor.GetComponents<AnimationEventListener>().size(), 1u);
  // Every object without a listener got one attached straight to the root; the held prop's own
  // listener was left alone.
  ASSERT_EQ(root->Children().size(), 2u);
  EXPECT_EQ(root->Children()[0].Get(), arm.GetComponent<AnimationEventListener>());
  // Hand hangs below Arm, yet its listener is a child of the root and not of Arm's listener, so an
  // event takes one step to the root from any depth.
  EXPECT_EQ(root->Children()[1].Get(), hand.GetComponent<AnimationEventListener>());
  EXPECT_TRUE(heldListener.Children().empty());
  EXPECT_EQ(hidden.GetComponent<AnimationEventListener>(), nullptr);

  std::vector<std::string> heard;
  // The subscriptions are on the root while the clip plays on Hand, so these entries can only come
  // through the connection made at wake-up. The event's "arg" of 1 arrives as true.
  root->Shot.Subscribe([&] { heard.push_back("shot"); });
  root->SlowmoSwitch.Subscribe([&](bool on) { heard.push_back(on ? "on" : "off"); });
  Seconds(0.7);
  EXPECT_EQ(heard, (std::vector<std::string>{"shot", "on"}));
}

// A list that is already filled at wake-up replaces the search of the hierarchy, and with it the
// connecting of listeners.
TEST_F(RagdollEntityTest, AuthoredControllersAreDrivenAloneAndConnectNothing) {
  engine::SceneObject& actor = CreateInactive("Actor");
  auto& authored = Controller(actor, kWeapon);
  engine::SceneObject& left = Child(actor, "Left");
  auto& leftController = Controller(left, kWeapon);
  engine::SceneObject& right = Child(actor, "Right");
  Controller(right, kWeapon);
  auto& entity = actor.AddComponent<AnimatedRagdollEntity>();
  // Set before activation, since wake-up decides by this list whether to search.
  entity.animators = {&authored};
  actor.SetActive(true);

  EXPECT_EQ(Animators(entity), std::vector<AnimationController*>{&authored});
  EXPECT_EQ(left.GetComponent<AnimationEventListener>(), nullptr);
  EXPECT_EQ(right.GetComponent<AnimationEventListener>(), nullptr);
  // A root listener exists even so; it just has nothing connected to it.
  EXPECT_TRUE(entity.eventListener->Children().empty());
  entity.SetStateInt("Movement", 2);
  EXPECT_EQ(authored.GetInteger("Movement"), 2);
  // Left declares "Movement" as well, so its untouched 0 shows that it was passed over for not
  // being in the list, not for lacking the parameter.
  EXPECT_EQ(leftController.GetInteger("Movement"), 0);
}

TEST_F(RagdollEntityTest, AnAuthoredListenerIsTheRootAndNoneIsAddedForIt) {
  engine::SceneObject& actor = CreateInactive("Actor");
  auto& own = Controller(actor, kProp);
  engine::SceneObject& rig = Child(actor, "Rig");
  auto& rigListener = rig.AddComponent<AnimationEventListener>();
  auto& entity = actor.AddComponent<AnimatedRagdollEntity>();
  // The root may be any listener in the hierarchy, here one on a child that has no controller.
  entity.eventListener = &rigListener;
  actor.SetActive(true);

  EXPECT_EQ(entity.eventListener.Get(), &rigListener);
  // The actor's own object had no listener, so its controller was connected to the root.
  auto* ownListener = actor.GetComponent<AnimationEventListener>();
  // The relation of the listeners need not follow that of the objects: the actor's listener
  // becomes a child of the one on Rig, which is itself a child of the actor.
  ASSERT_NE(ownListener, nullptr);
  ASSERT_EQ(rigListener.Children().size(), 1u);
  EXPECT_EQ(rigListener.Children()[0].Get(), ownListener);
  EXPECT_EQ(Animators(entity), std::vector<AnimationController*>{&own});
}

// ---- parameters -------------------------------------------------------------------------------

TEST_F(RagdollEntityTest, WritesReachTheControllersThatDeclareTheParameterOfThatKind) {
  auto& entity = ThreeControllers();
  entity.SetStateBool("Burning", true);
  // The body declares this name as a trigger and the weapon as a bool. A test by name alone would
  // send the trigger to both.
  entity.StateTrigger("SeePlayer");
  entity.SetStateInt("Movement", 3);
  EXPECT_TRUE(body->GetBool("Burning"));
  EXPECT_TRUE(body->IsTriggerSet("SeePlayer"));
  EXPECT_FALSE(weapon->GetBool("SeePlayer"));  // a bool of that name is not a trigger
  EXPECT_EQ(body->GetInteger("Movement"), 3);
  EXPECT_EQ(weapon->GetInteger("Movement"), 3);

  // The enum goes through its underlying integer, sign included, to both controllers that declare
  // "Movement".
  entity.SetState("Movement", Stance::Down);
  EXPECT_EQ(body->GetInteger("Movement"), -1);
  EXPECT_EQ(weapon->GetInteger("Movement"), -1);
  // Controllers without the parameter were skipped without a word.
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(RagdollEntityTest, ANameDifferingInCaseIsWrittenWithTheCallersLetters) {
  auto& entity = ThreeControllers();
  entity.StateTrigger("seePlayer");
  // The test let the body's trigger through; the write then used the caller's text, which the
  // controller does not know.
  EXPECT_FALSE(body->IsTriggerSet("SeePlayer"));
  // One warning and not two: the weapon's "SeePlayer" is a bool, so it was filtered out by kind
  // before any write.
  EXPECT_EQ(WarningCount("Parameter 'seePlayer' does not exist"), 1);

  entity.SetStateInt("MOVEMENT", 5);
  EXPECT_EQ(body->GetInteger("Movement"), 0);
  // Both the body and the weapon declare an integer "Movement", so both pass the test that ignores
  // letter case and each warns once.
  EXPECT_EQ(WarningCount("Parameter 'MOVEMENT' does not exist"), 2);
  entity.SetStateBool("burning", true);
  EXPECT_FALSE(body->GetBool("Burning"));
  EXPECT_EQ(WarningCount("Parameter 'burning' does not exist"), 1);
}

TEST_F(RagdollEntityTest, ReadsComeFromTheFirstControllerThatHasTheParameter) {
  engine::SceneObject& actor = CreateInactive("Actor");
  // Comes first in the list but declares nothing, so reads have to move on to the next controller
  // instead of stopping here with a zero.
  auto& first = Controller(actor, kProp);
  auto& second = Controller(Child(actor, "Second"), kWeapon);
  auto& third = Controller(Child(actor, "Third"), kBody);
  auto& entity = actor.AddComponent<AnimatedRagdollEntity>();
  actor.SetActive(true);
  ASSERT_EQ(Animators(entity), (std::vector<AnimationController*>{&first, &second, &third}));

  // Written to the controllers directly, because a write through the entity would give both the
  // same value and hide which one a read came from.
  second.SetInteger("Movement", 2);
  third.SetInteger("Movement", 3);
  second.SetFloat("SlowmoFactor", 0.25f);
  third.SetFloat("SlowmoFactor", 0.5f);
  EXPECT_EQ(entity.GetState<int>("Movement"), 2);
  EXPECT_EQ(entity.GetState<Stance>("Movement"), Stance::Crouch);
  EXPECT_FLOAT_EQ(entity.GetStateFloat("SlowmoFactor"), 0.25f);
  // Only the third declares "Burning", as a bool: no integer or float reads it.
  EXPECT_EQ(entity.GetState<int>("Burning"), 0);
  // A parameter that no controller declares reads as zero converted to the enum, which for Stance
  // is Idle, and it raises no warning.
  EXPECT_EQ(entity.GetState<Stance>("Nothing"), Stance::Idle);
  EXPECT_FLOAT_EQ(entity.GetStateFloat("Burning"), 0.0f);
  EXPECT_TRUE(Warnings().empty());
}

// ---- tweens -----------------------------------------------------------------------------------

TEST_F(RagdollEntityTest, FloatTweensRunPerControllerAndAReplacementGoesOnFromTheValue) {
  auto& entity = ThreeControllers();
  entity.StateTweenFloat("SlowmoFactor", 0.0f, 1.0f);
  // Copied by value, since the second call below replaces the entries. The copy keeps the handles
  // of the first pair for the comparison.
  const std::map<std::string, engine::tween::Tween> first = entity.FloatTweens();
  // Two entries for three controllers: the prop does not declare the parameter and gets no tween.
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(first.count(Key("SlowmoFactor", *body)), 1u);
  ASSERT_EQ(first.count(Key("SlowmoFactor", *weapon)), 1u);

  Seconds(0.5);
  // The tween runs from the default of 1 towards 0. Only a value strictly between the two is
  // required, so the test does not depend on the easing curve.
  const float halfway = body->GetFloat("SlowmoFactor");
  EXPECT_GT(halfway, 0.0f);
  EXPECT_LT(halfway, 1.0f);
  EXPECT_FLOAT_EQ(weapon->GetFloat("SlowmoFactor"), halfway);

  // Replaces both running tweens. The old ones must be stopped, or two tweens would write the same
  // parameter in each update.
  entity.StateTweenFloat("SlowmoFactor", 1.0f, 1.0f);
  EXPECT_FALSE(first.at(Key("SlowmoFactor", *body)).IsActive());
  EXPECT_FALSE(first.at(Key("SlowmoFactor", *weapon)).IsActive());
  ASSERT_EQ(entity.FloatTweens().size(), 2u);
  EXPECT_FALSE(entity.FloatTweens().at(Key("SlowmoFactor", *body)) ==
               first.at(Key("SlowmoFactor", *body)));
  Frames(1);
  const float resumed = body->GetFloat("SlowmoFactor");
  // The new tween has to start from the value reached, not from 1 or 0. One frame of a one-second
  // tween moves it only a little: from 0.5, for example, the result must lie from 0.5 up to just
  // under 0.6.
  EXPECT_GE(resumed, halfway);
  EXPECT_LT(resumed, halfway + 0.1f);

  // Slightly more than the one-second duration, so that the last update falls inside the wait. The
  // entries leave the record once their tweens are done.
  Seconds(1.1);
  EXPECT_FLOAT_EQ(body->GetFloat("SlowmoFactor"), 1.0f);
  EXPECT_FLOAT_EQ(weapon->GetFloat("SlowmoFactor"), 1.0f);
  EXPECT_TRUE(entity.FloatTweens().empty());
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(RagdollEntityTest, TheSameParameterOnTwoControllersHasIndependentTweens) {
  auto& entity = ThreeControllers();
  entity.StateTweenFloat("SlowmoFactor", 0.0f, 1.0f);
  Seconds(0.5);
  // The weapon's tween is killed from outside; the body's goes on.
  engine::tween::Tween weaponTween = entity.FloatTweens().at(Key("SlowmoFactor", *weapon));
  weaponTween.Kill();
  EXPECT_EQ(entity.FloatTweens().size(), 1u);
  // A killed tween leaves the parameter where it was and does not jump to the target.
  const float stopped = weapon->GetFloat("SlowmoFactor");
  // Brings the body's tween to 1.1 seconds in total, past its end, while the weapon's value must
  // not move.
  Seconds(0.6);
  EXPECT_FLOAT_EQ(body->GetFloat("SlowmoFactor"), 0.0f);
  EXPECT_FLOAT_EQ(weapon->GetFloat("SlowmoFactor"), stopped);
  EXPECT_TRUE(entity.FloatTweens().empty());
}

// However a float tween ends, the actor's record of running tweens lets go of it.
struct TweenEndCase {
  // Serves as the printed value and as the suffix of the generated test name, so it must be unique
  // and hold only letters, digits and underscores.
  const char* name;
  /// Starts a tween on `body` (a controller on the child "Body") and ends it somehow.
  std::function<void(AnimatedRagdollEntity&, AnimationController& body, engine::Engine&)> end;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TweenEndCase. Without it, failures would show the raw bytes of the struct.
void PrintTo(const TweenEndCase& c, std::ostream* os) {
  *os << c.name;
}

// Each row starts a tween of its own and ends it in a different way; the test body then makes the
// same checks for all of them. A new way for a tween to end needs only a new row.
const TweenEndCase kTweenEndCases[] = {
    {"Completion",
     [](AnimatedRagdollEntity& entity, AnimationController&, engine::Engine& eng) {
       entity.StateTweenFloat("SlowmoFactor", 0.0f, 1.0f);
       eng.StepSeconds(1.1);
     }},
    {"Kill",
     [](AnimatedRagdollEntity& entity, AnimationController&, engine::Engine& eng) {
       entity.StateTweenFloat("SlowmoFactor", 0.0f, 1.0f);
       eng.StepSeconds(0.5);
       // The actor in this test has a single controller, so the first entry is the only one. The
       // handle is copied because Kill changes the map it came from.
       engine::tween::Tween running = entity.FloatTweens().begin()->second;
       running.Kill();
     }},
    {"NameMatchingOnlyInLetterCase",
     [](AnimatedRagdollEntity& entity, AnimationController&, engine::Engine&) {
       // The name passes the entity's test, which ignores letter case, but the controller does not
       // know it in this spelling. No trace of such a tween may stay in the record.
       entity.StateTweenFloat("slowmofactor", 0.0f, 1.0f);
     }},
    {"ControllerDestroyed",
     [](AnimatedRagdollEntity& entity, AnimationController& body, engine::Engine& eng) {
       entity.StateTweenFloat("SlowmoFactor", 0.0f, 1.0f);
       eng.StepSeconds(0.5);
       // Removes the component alone, halfway through the tween; its object and the actor live on.
       // The next row takes the whole object away instead.
       eng.Destroy(&body);
     }},
    {"ControllersObjectDestroyed",
     [](AnimatedRagdollEntity& entity, AnimationController& body, engine::Engine& eng) {
       entity.StateTweenFloat("SlowmoFactor", 0.0f, 1.0f);
       eng.StepSeconds(0.5);
       eng.Destroy(&body.GetSceneObject());
     }},
};

class FloatTweenEndTest : public RagdollEntityTest,
                          public testing::WithParamInterface<TweenEndCase> {};

TEST_P(FloatTweenEndTest, AnEndedTweenLeavesTheRecordOfRunningTweens) {
  engine::SceneObject& actor = CreateInactive("Actor");
  // The controller sits on a child so that a row can destroy the controller's object while the
  // entity, on the parent, survives to be checked.
  auto& controller = Controller(Child(actor, "Body"), kBody);
  auto& entity = actor.AddComponent<AnimatedRagdollEntity>();
  actor.SetActive(true);
  GetParam().end(entity, controller, Eng());
  // Gives the ending one frame to take effect before the record is read.
  Frames(1);
  EXPECT_TRUE(entity.FloatTweens().empty());
  // Later tweens are recorded and forgotten as usual.
  if (entity.animators[0]) {
    // Runs only where the controller outlived the ending. It shows that the cleanup left the
    // record usable: the quarter-second tween appears, and is gone again after 0.3 seconds.
    entity.StateTweenFloat("SlowmoFactor", 0.5f, 0.25f);
    EXPECT_EQ(entity.FloatTweens().size(), 1u);
    Seconds(0.3);
    EXPECT_TRUE(entity.FloatTweens().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, FloatTweenEndTest, testing::ValuesIn(kTweenEndCases),
                         [](const testing::TestParamInfo<TweenEndCase>& param) {
                           // Names each instance after its row, such as "Completion", where
                           // GoogleTest would otherwise use the row's index.
                           return std::string(param.param.name);
                         });

TEST_F(RagdollEntityTest, SpeedTweensAreReplacedPerControllerAndKept) {
  auto& entity = ThreeControllers();
  entity.TweenAnimSpeed(0.0f, 1.0f);
  // Kept by value so that it can still be compared after the entry has been replaced.
  const engine::tween::Tween firstBody = entity.SpeedTweenOf(*body);
  ASSERT_TRUE(firstBody.IsActive());
  EXPECT_TRUE(entity.SpeedTweenOf(*prop).IsActive());  // every controller, parameters or not
  Seconds(0.5);
  const float halfway = body->GetSpeed();
  EXPECT_GT(halfway, 0.0f);
  EXPECT_LT(halfway, 1.0f);

  // Starts before the first tween is over. As with float tweens, the old one is stopped and the
  // new one goes on from the speed reached, hence the narrow range one frame later.
  entity.TweenAnimSpeed(2.0f, 1.0f);
  EXPECT_FALSE(firstBody.IsActive());
  EXPECT_FALSE(entity.SpeedTweenOf(*body) == firstBody);
  Frames(1);
  EXPECT_GE(body->GetSpeed(), halfway);
  EXPECT_LT(body->GetSpeed(), halfway + 0.2f);
  Seconds(1.1);
  for (AnimationController* c : {body, weapon, prop}) EXPECT_FLOAT_EQ(c->GetSpeed(), 2.0f);
  // Entries are kept after their tweens end.
  EXPECT_TRUE(entity.SpeedTweenOf(*body).IsSet());

  // A zero duration sets the speed at the next tween update.
  entity.TweenAnimSpeed(0.25f, 0.0f);
  // Still the old speed directly after the call: even with no duration, the change goes through
  // the tween update and not through the call itself.
  EXPECT_FLOAT_EQ(body->GetSpeed(), 2.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(body->GetSpeed(), 0.25f);
}

// ---- playback ---------------------------------------------------------------------------------

TEST_F(RagdollEntityTest, PlayAsksEveryControllerWithoutTestingForTheState) {
  auto& entity = ThreeControllers();
  // The second argument is a fraction of the clip and not seconds: 0.5 is one second into the
  // body's clip but half a second into the weapon's.
  entity.Play("Shoot", 0.5f);
  EXPECT_EQ(body->GetCurrentStateInfo(0).name, "Shoot");
  EXPECT_FLOAT_EQ(body->GetCurrentStateInfo(0).normalizedTime, 0.5f);
  EXPECT_EQ(weapon->GetCurrentStateInfo(0).name, "Shoot");
  EXPECT_FLOAT_EQ(weapon->GetCurrentStateInfo(0).normalizedTime, 0.5f);
  // The prop has no such state and was asked all the same.
  EXPECT_EQ(WarningCount("State 'Shoot' could not be found on layer 0"), 1);

  // Moves the clip on past 0.5, so that a restart by the next call would show as a smaller value.
  Frames(3);
  entity.Play("Shoot");  // the current state keeps its time
  EXPECT_GT(body->GetCurrentStateInfo(0).normalizedTime, 0.5f);
  entity.Play("Idle");
  EXPECT_EQ(body->GetCurrentStateInfo(0).name, "Idle");
  EXPECT_EQ(prop->GetCurrentStateInfo(0).name, "Idle");
  // The second request for "Shoot" is expected to add nothing to the count.
  EXPECT_EQ(WarningCount("State 'Shoot' could not be found"), 1);
}

// ---- ragdoll ----------------------------------------------------------------------------------

class RagdollSwitchTest : public RagdollEntityTest {
 protected:
  /// An actor with three bones (hips and head with shoot targets, an arm without) and a bone
  /// under an inactive object.
  AnimatedRagdollEntity& Skeleton() {
    // Bones and shoot targets are added before activation, because wake-up collects them and puts
    // them into the animated state. Head and Arm hang below Hips. None of these bones has a joint,
    // so none of them is a limb.
    engine::SceneObject& actor = CreateInactive("Actor");
    body = &Controller(actor, kBody);
    hips = &Bone(actor, "Hips");
    head = &Bone(hips->GetSceneObject(), "Head");
    arm = &Bone(hips->GetSceneObject(), "Arm");
    hipsTarget = &hips->GetSceneObject().AddComponent<TestShootTarget>();
    headTarget = &head->GetSceneObject().AddComponent<TestShootTarget>();
    engine::SceneObject& stored = Child(actor, "Stored");
    stored.SetActive(false);
    // A control that no switch may touch: its values show what a bone looks like when the entity
    // has not collected it.
    spare = &Bone(stored, "Spare");
    auto& entity = actor.AddComponent<AnimatedRagdollEntity>();
    actor.SetActive(true);
    return entity;
  }
  // Makes a child with a collider and a body but no joint. A test that wants a limb adds the joint
  // itself.
  static engine::Rigidbody& Bone(engine::SceneObject& parent, const std::string& name) {
    engine::SceneObject& bone = Child(parent, name);
    bone.AddComponent<engine::BoxCollider>();
    return bone.AddComponent<engine::Rigidbody>();
  }
  // Checks both sides of the switch together. Limp bones are moved by physics, lie on the
  // "EnemyMesh" layer and have their targets and the controller off; animated bones are the exact
  // opposite on "Default". The spare bone is left out, since it follows neither state.
  void ExpectBones(bool ragdoll) {
    const int layer = engine::Physics::NameToLayer(ragdoll ? "EnemyMesh" : "Default");
    for (engine::Rigidbody* bone : {hips, head, arm}) {
      EXPECT_EQ(bone->IsKinematic(), !ragdoll) << bone->GetName();
      EXPECT_EQ(bone->UseGravity(), ragdoll) << bone->GetName();
      EXPECT_EQ(bone->GetSceneObject().GetLayer(), layer) << bone->GetName();
    }
    EXPECT_EQ(hipsTarget->Enabled(), !ragdoll);
    EXPECT_EQ(headTarget->Enabled(), !ragdoll);
    EXPECT_EQ(body->IsEnabled(), !ragdoll);
  }

  // All of these are null until Skeleton has run.
  engine::Rigidbody* hips = nullptr;
  engine::Rigidbody* head = nullptr;
  engine::Rigidbody* arm = nullptr;
  engine::Rigidbody* spare = nullptr;
  TestShootTarget* hipsTarget = nullptr;
  TestShootTarget* headTarget = nullptr;
};

TEST_F(RagdollSwitchTest, EveryActorWakesAnimated) {
  // The returned entity is not needed: no call to Ragdoll is made, so the state checked next can
  // only come from wake-up.
  Skeleton();
  ExpectBones(false);
  // The bone under an inactive object was not collected.
  EXPECT_FALSE(spare->IsKinematic());
  EXPECT_TRUE(spare->UseGravity());
}

TEST_F(RagdollSwitchTest, RagdollHandsTheBonesToPhysicsAndBack) {
  auto& entity = Skeleton();
  // The layer has to exist and differ from 0, the layer of the untouched spare bone. Otherwise the
  // layer checks could not tell a limp bone from an animated one.
  ASSERT_GE(engine::Physics::NameToLayer("EnemyMesh"), 1);
  entity.Ragdoll(true);
  ExpectBones(true);
  EXPECT_FALSE(spare->IsKinematic());
  EXPECT_EQ(spare->GetSceneObject().GetLayer(), 0);

  // A target disabled by someone else in the meantime is enabled again with the others.
  headTarget->SetEnabled(false);
  entity.Ragdoll(false);
  ExpectBones(false);

  // Through its registered name, as authored callbacks call it.
  ASSERT_TRUE(engine::TypeRegistry::Global().InvokeMethod(entity, "Ragdoll", true));
  ExpectBones(true);
}

// A limb (a jointed bone without a shoot target) is only drawn while animated: no body,
// collider or joint. Limp, it enters physics where the animation left it, held at its joint.
TEST_F(RagdollSwitchTest, ALimbIsABodyOnlyWhileLimpAndStartsFromTheAnimatedPose) {
  auto& entity = Skeleton();
  // Added after the actor woke, so wake-up has not seen it.
  engine::Rigidbody& forearm = Bone(arm->GetSceneObject(), "Forearm");
  auto& joint = forearm.GetSceneObject().AddComponent<engine::CharacterJoint>();
  joint.connectedBody = arm;
  auto* collider = forearm.GetSceneObject().GetComponent<engine::BoxCollider>();
  // The actor is already animated, yet the call is not skipped: it picks up the new bone and takes
  // it out of physics. A shortcut for an unchanged state would break this.
  entity.Ragdoll(false);
  // Stronger than kinematic: the limb is not in the simulation at all, while hips, head and arm
  // stay in it as kinematic bodies.
  EXPECT_FALSE(forearm.IsRegistered());
  EXPECT_FALSE(collider->IsEnabled());
  EXPECT_FALSE(joint.IsEnabled());

  // The animation moves the limb; going limp starts it there.
  const engine::Vec3 posed{0.3f, 0.2f, 0.1f};
  forearm.GetTransform().SetLocalPosition(posed);
  // Read before the switch, as the place where the body has to appear.
  const engine::Vec3 at = forearm.GetTransform().GetPosition();
  entity.Ragdoll(true);
  EXPECT_TRUE(forearm.IsRegistered());
  EXPECT_FALSE(forearm.IsKinematic());
  EXPECT_TRUE(collider->IsEnabled());
  EXPECT_EQ(forearm.GetSceneObject().GetLayer(), engine::Physics::NameToLayer("EnemyMesh"));
  // Compared exactly and before any step, so the body must take its pose from the transform and
  // not from where physics last had it.
  EXPECT_EQ(forearm.GetPosition(), at);
  // Lets the simulation run before the joint is counted. The forearm's joint is the only one in
  // the scene, so the count must be one.
  Seconds(0.1);
  EXPECT_EQ(engine::PhysicsWorld::Current().HoldingJointCount(), 1);

  entity.Ragdoll(false);
  EXPECT_FALSE(forearm.IsRegistered());
  EXPECT_FALSE(joint.IsEnabled());
  EXPECT_EQ(engine::PhysicsWorld::Current().HoldingJointCount(), 0);
}

TEST_F(RagdollSwitchTest, ARagdolledBodyFallsAndItsControllerWaits) {
  auto& entity = Skeleton();
  entity.Play("Shoot", 0.0f);
  const engine::Vec3 start = hips->GetTransform().GetPosition();
  Seconds(0.2);
  EXPECT_EQ(hips->GetTransform().GetPosition(), start);  // kinematic: stays put
  // The clip's progress just before the fall. The controller is disabled while limp, so half a
  // second later the same value must be found.
  const float animated = body->GetCurrentStateInfo(0).normalizedTime;
  EXPECT_GT(animated, 0.0f);

  entity.Ragdoll(true);
  Seconds(0.5);
  // A free fall from rest covers g/8 in half a second, so a drop of 0.5 is passed with any gravity
  // above about 4.
  EXPECT_LT(hips->GetTransform().GetPosition().y, start.y - 0.5f);
  EXPECT_FLOAT_EQ(body->GetCurrentStateInfo(0).normalizedTime, animated);
}

// A body that has lain limp a while is frozen where it lies: kinematic, no gravity, joints
// off, so that it keeps its fallen pose and costs the simulation nothing. Going limp again
// starts the wait afresh: a call left over from the earlier fall freezes nothing.
TEST_F(RagdollSwitchTest, ALimpBodyIsFrozenWhereItLiesAfterAWhile) {
  auto& entity = Skeleton();
  engine::Rigidbody& forearm = Bone(arm->GetSceneObject(), "Forearm");
  auto& joint = forearm.GetSceneObject().AddComponent<engine::CharacterJoint>();
  joint.connectedBody = arm;
  // Read from the constant so that the test keeps its proportions when the delay is changed.
  const float wait = Misc::RagdollBase::kFreezeAfter;

  // In units of the wait, the first fall starts at 0 and the second at 0.5. The first check comes
  // at 1.25, after the first fall's deadline of 1 but before the second's of 1.5. The next comes
  // at 1.75, when the second has expired.
  entity.Ragdoll(true);
  Seconds(wait * 0.5);
  entity.Ragdoll(false);
  entity.Ragdoll(true);
  Seconds(wait * 0.75);  // past the first fall's wait, short of the second's
  EXPECT_FALSE(entity.IsFrozen());
  EXPECT_FALSE(hips->IsKinematic());
  EXPECT_TRUE(joint.IsEnabled());

  Seconds(wait * 0.5);
  ASSERT_TRUE(entity.IsFrozen());
  // The limb is checked along with the bones: freezing makes it kinematic like them, whereas the
  // animated state takes it out of physics.
  for (engine::Rigidbody* bone : {hips, head, arm, &forearm}) {
    EXPECT_TRUE(bone->IsKinematic()) << bone->GetName();
    EXPECT_FALSE(bone->UseGravity()) << bone->GetName();
  }
  EXPECT_FALSE(joint.IsEnabled());
  EXPECT_EQ(engine::PhysicsWorld::Current().HoldingJointCount(), 0);
  // Taken after the freeze, so that the second stepped next must leave both positions exactly as
  // they are.
  const engine::Vec3 lying = hips->GetTransform().GetPosition();
  const engine::Vec3 limb = forearm.GetTransform().GetPosition();
  Seconds(1.0);
  EXPECT_EQ(hips->GetTransform().GetPosition(), lying);
  EXPECT_EQ(forearm.GetTransform().GetPosition(), limb);

  // A frozen body goes limp again with its joints.
  entity.Ragdoll(true);
  EXPECT_FALSE(entity.IsFrozen());
  EXPECT_FALSE(hips->IsKinematic());
  EXPECT_TRUE(joint.IsEnabled());
}

// ---- content ----------------------------------------------------------------------------------

TEST_F(RagdollEntityTest, AnAuthoredActorWakesWithItsAuthoredControllers) {
  // The entity's list refers to the controller with the id "body" on its own object. The one on
  // "Gun" is not listed, which makes it the proof that a list from content also prevents the
  // search. "Head" has the collider, body and target of a bone.
  engine::AssetLibrary::Current().LoadSceneText(R"({"name": "S", "objects": [
    {"name": "Enemy", "components": [
       {"type": "Engine.AnimationController", "id": "body", "fields": {"controller": {
          "parameters": [{"name": "SeePlayer", "type": "Trigger"}],
          "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]}}},
       {"type": "Misc.AnimatedRagdollEntity", "id": "entity",
        "fields": {"animators": [{"ref": "body"}]}}],
     "children": [
       {"name": "Gun", "components": [{"type": "Engine.AnimationController",
          "fields": {"controller": {"layers": [{"name": "Base", "states": [{"name": "Idle"}]}]}}}]},
       {"name": "Head", "components": [{"type": "Engine.SphereCollider"},
                                        {"type": "Engine.Rigidbody"},
                                        {"type": "Tests.ShootTarget"}]}]}]})",
                                                "enemy.json", ActiveScene());
  engine::SceneObject* enemy = ActiveScene().FindObject("Enemy");
  ASSERT_NE(enemy, nullptr);
  auto* entity = enemy->GetComponent<AnimatedRagdollEntity>();
  ASSERT_NE(entity, nullptr);
  ASSERT_EQ(entity->animators.size(), 1u);
  EXPECT_EQ(entity->animators[0].Get(), enemy->GetComponent<AnimationController>());
  auto* head = enemy->GetTransform().Find("Head")->GetComponent<engine::Rigidbody>();
  // Nothing has called Ragdoll yet, so the bone was collected and made kinematic when the loaded
  // actor woke.
  EXPECT_TRUE(head->IsKinematic());

  const auto& registry = engine::TypeRegistry::Global();
  // Calls by registered name, the way authored content reaches the entity; the effect is then read
  // from the controller itself.
  ASSERT_TRUE(registry.InvokeMethod(*entity, "StateTrigger", std::string("SeePlayer")));
  EXPECT_TRUE(enemy->GetComponent<AnimationController>()->IsTriggerSet("SeePlayer"));
  ASSERT_TRUE(registry.InvokeMethod(*entity, "Ragdoll", true));
  EXPECT_FALSE(head->IsKinematic());
  EXPECT_FALSE(head->GetSceneObject().GetComponent<TestShootTarget>()->Enabled());
  // Checked last so that it covers the load, the wake-up and the calls by name together.
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace enemies_test
