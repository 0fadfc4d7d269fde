// Controller parameters: kinds, defaults, exact names, triggers and the conditions that test them.

#include <gtest/gtest.h>

#include "tests/engine/animation/animation_test_support.h"

namespace animation_test {
namespace {

using engine::AnimationParameterType;

// Checks how a controller stores its parameters and how transitions test them. The first tests
// read and write values by name and kind and compare the logged warnings for wrong names or kinds.
// The condition cases build a two-state controller from a kind, a mode and a threshold, set the
// value, advance once and see whether the state changed. The trigger tests then follow one
// controller through several steps, since a trigger is consumed only by a transition that is
// taken.
const char* kParameters = R"({
  "parameters": [
    {"name": "SlowmoFactor", "type": "Float", "defaultFloat": 1.5},
    {"name": "Movement", "type": "Int", "defaultInt": -1},
    {"name": "Burning", "type": "Bool", "defaultBool": true},
    {"name": "SeePlayer", "type": "Trigger"}
  ],
  "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]
})";

using ParameterTest = AnimationTest;

// Nothing is advanced or set first: the authored defaults hold as soon as the controller exists,
// and a trigger starts unset.
TEST_F(ParameterTest, StartAtDefaultsAndListNamesAndKindsInOrder) {
  auto& c = MakeController(kParameters);
  EXPECT_FLOAT_EQ(c.GetFloat("SlowmoFactor"), 1.5f);
  EXPECT_EQ(c.GetInteger("Movement"), -1);
  EXPECT_TRUE(c.GetBool("Burning"));
  EXPECT_FALSE(c.IsTriggerSet("SeePlayer"));

  ASSERT_EQ(c.GetParameterCount(), 4);
  // The list keeps the authored order, which is what makes the fixed indices below valid.
  const auto& list = c.GetParameters();
  EXPECT_EQ(list[0].name, "SlowmoFactor");
  EXPECT_EQ(list[1].type, AnimationParameterType::Int);
  EXPECT_EQ(list[2].type, AnimationParameterType::Bool);
  EXPECT_EQ(list[3].type, AnimationParameterType::Trigger);
  EXPECT_TRUE(Warnings().empty());
}

// A set trigger stays set until something clears it; here ResetTrigger does so without any
// transition.
TEST_F(ParameterTest, ValuesRoundTripAndRebindRestoresDefaults) {
  auto& c = MakeController(kParameters);
  c.SetFloat("SlowmoFactor", 0.015f);
  c.SetInteger("Movement", 6);
  c.SetBool("Burning", false);
  c.SetTrigger("SeePlayer");
  EXPECT_FLOAT_EQ(c.GetFloat("SlowmoFactor"), 0.015f);
  EXPECT_EQ(c.GetInteger("Movement"), 6);
  EXPECT_FALSE(c.GetBool("Burning"));
  EXPECT_TRUE(c.IsTriggerSet("SeePlayer"));
  c.ResetTrigger("SeePlayer");
  EXPECT_FALSE(c.IsTriggerSet("SeePlayer"));

  c.SetInteger("Movement", 3);
  // Puts parameters back to the asset's defaults and not to zero, so Movement returns to -1.
  c.Rebind();
  EXPECT_EQ(c.GetInteger("Movement"), -1);
  EXPECT_FLOAT_EQ(c.GetFloat("SlowmoFactor"), 1.5f);
}

// A lookup without a kind matches on the name alone, one with a kind must match both.
TEST_F(ParameterTest, KindIsPartOfTheParameter) {
  auto& c = MakeController(kParameters);
  EXPECT_TRUE(c.HasParameter("Movement"));
  EXPECT_TRUE(c.HasParameter("Movement", AnimationParameterType::Int));
  EXPECT_FALSE(c.HasParameter("Movement", AnimationParameterType::Float));
  EXPECT_TRUE(c.HasParameter("SeePlayer", AnimationParameterType::Trigger));
  EXPECT_FALSE(c.HasParameter("SeePlayer", AnimationParameterType::Bool));

  // Writing through the wrong kind changes nothing and says why.
  c.SetFloat("Movement", 4.0f);
  // A trigger is on or off like a bool, yet a bool write to it is still refused.
  c.SetBool("SeePlayer", true);
  EXPECT_EQ(c.GetInteger("Movement"), -1);
  EXPECT_FALSE(c.IsTriggerSet("SeePlayer"));
  EXPECT_EQ(Warnings(),
            (std::vector<std::string>{"Parameter 'Movement' is an int, not a float",
                                      "Parameter 'SeePlayer' is a trigger, not a bool"}));
}

// A name that differs only in case is a different name. Writes to it leave the real parameter
// alone, and reading an unknown one gives zero.
TEST_F(ParameterTest, NamesMatchExactlyIncludingLetterCase) {
  auto& c = MakeController(kParameters);
  EXPECT_FALSE(c.HasParameter("movement"));
  EXPECT_FALSE(c.HasParameter("seeplayer", AnimationParameterType::Trigger));

  c.SetInteger("movement", 5);
  c.SetTrigger("seePlayer");
  EXPECT_EQ(c.GetInteger("Movement"), -1);
  EXPECT_FALSE(c.IsTriggerSet("SeePlayer"));
  EXPECT_EQ(c.GetFloat("Nothing"), 0.0f);
  // Three warnings for two writes and one read: the HasParameter calls above ask without logging.
  EXPECT_EQ(Warnings(), (std::vector<std::string>{"Parameter 'movement' does not exist",
                                                  "Parameter 'seePlayer' does not exist",
                                                  "Parameter 'Nothing' does not exist"}));
}

// A component with no asset must answer questions with empty results and survive a step.
TEST_F(ParameterTest, ControllerWithoutAssetHasNoParameters) {
  auto& c = Create("Bare").AddComponent<engine::AnimationController>();
  EXPECT_EQ(c.GetParameterCount(), 0);
  EXPECT_FALSE(c.HasParameter("Movement"));
  EXPECT_EQ(c.GetLayerCount(), 0);
  // Layer 0 does not exist here, so the info comes back with an empty name.
  EXPECT_EQ(c.GetCurrentStateInfo(0).name, "");
  c.Advance(1.0f);  // nothing to play, nothing breaks
}

// ---- conditions -------------------------------------------------------------------------------

struct ConditionCase {
  // Used in failure output and, with spaces replaced, as the test's name.
  const char* label;
  const char* type;  // parameter kind
  const char* mode;  // condition mode
  // Written into the JSON for every mode; the bool rows simply pass 0.
  float threshold;
  float value;  // written as the parameter's kind
  // True when one step must lead from A to B.
  bool taken;
};

class ConditionTest : public AnimationTest, public ::testing::WithParamInterface<ConditionCase> {};

// B is reachable only through the condition under test, so the state after one step gives the
// result directly.
TEST_P(ConditionTest, TransitionFollowsTheCondition) {
  const ConditionCase& k = GetParam();
  // to_string writes the threshold as a plain decimal, such as 0.500000, which is a valid JSON
  // number.
  const std::string json = std::string(R"({
    "parameters": [{"name": "P", "type": ")") +
                           k.type + R"("}],
    "layers": [{"name": "Base", "states": [
      {"name": "A", "transitions": [{"to": "B", "conditions": [
        {"parameter": "P", "mode": ")" +
                           k.mode + R"(", "threshold": )" + std::to_string(k.threshold) + R"(}]}]},
      {"name": "B"}]}]})";
  auto& c = MakeController(json);
  const std::string type = k.type;
  // The setter has to match the kind: a write through another kind is refused, and the parameter
  // would keep its default.
  if (type == "Float") c.SetFloat("P", k.value);
  if (type == "Int") c.SetInteger("P", static_cast<int>(k.value));
  if (type == "Bool") c.SetBool("P", k.value != 0);
  c.Advance(0.01f);
  EXPECT_EQ(StateOf(c), k.taken ? "B" : "A") << k.label;
}

// Greater is strict, so 2 against a threshold of 2 is not taken. The rows pair modes with values
// on both sides of the condition where the difference matters, such as 0.6 and 0.4 around 0.5.
INSTANTIATE_TEST_SUITE_P(
    Modes, ConditionTest,
    ::testing::Values(ConditionCase{"int equals", "Int", "Equals", 5, 5, true},
                      ConditionCase{"int equals other", "Int", "Equals", 5, 4, false},
                      ConditionCase{"int not equal", "Int", "NotEqual", 0, 3, true},
                      ConditionCase{"int not equal same", "Int", "NotEqual", 0, 0, false},
                      ConditionCase{"int greater", "Int", "Greater", 1, 2, true},
                      ConditionCase{"int greater equal", "Int", "Greater", 2, 2, false},
                      ConditionCase{"int less", "Int", "Less", 0, -1, true},
                      ConditionCase{"float greater", "Float", "Greater", 0.5f, 0.6f, true},
                      ConditionCase{"float greater below", "Float", "Greater", 0.5f, 0.4f, false},
                      ConditionCase{"float less", "Float", "Less", 0.1f, 0.015f, true},
                      ConditionCase{"bool if", "Bool", "If", 0, 1, true},
                      ConditionCase{"bool if false", "Bool", "If", 0, 0, false},
                      ConditionCase{"bool if not", "Bool", "IfNot", 0, 0, true},
                      ConditionCase{"bool if not true", "Bool", "IfNot", 0, 1, false}),
    [](const ::testing::TestParamInfo<ConditionCase>& param) {
      // GoogleTest allows no spaces in test names, so "int not equal" becomes "int_not_equal".
      std::string name = param.param.label;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

// ---- triggers ---------------------------------------------------------------------------------

const char* kTriggers = R"({
  "parameters": [{"name": "SeePlayer", "type": "Trigger"}, {"name": "Ready", "type": "Bool"}],
  "layers": [{"name": "Base", "defaultState": "Idle", "states": [
    {"name": "Idle", "transitions": [{"to": "Wait"}]},
    {"name": "Wait", "transitions": [{"to": "Aim", "conditions": [
      {"parameter": "SeePlayer"}, {"parameter": "Ready"}]}]},
    {"name": "Aim", "transitions": [{"to": "Wait", "conditions": [{"parameter": "SeePlayer"}]}]}
  ]}]
})";

TEST_F(ParameterTest, TriggerWaitsUntilATransitionTakesIt) {
  auto& c = MakeController(kTriggers);
  // The transition out of Idle has no conditions and no exit time, so the first step takes it.
  c.Advance(0.01f);
  ASSERT_EQ(StateOf(c), "Wait");

  // The trigger alone is not enough: it stays set while the other condition fails.
  c.SetTrigger("SeePlayer");
  // Two steps show that a failed attempt does not use up the trigger, neither at once nor later.
  c.Advance(0.01f);
  c.Advance(0.01f);
  EXPECT_EQ(StateOf(c), "Wait");
  EXPECT_TRUE(c.IsTriggerSet("SeePlayer"));

  c.SetBool("Ready", true);
  c.Advance(0.01f);
  EXPECT_EQ(StateOf(c), "Aim");
  // Taken, the trigger is consumed: Aim does not bounce back to Wait on the same trigger.
  EXPECT_FALSE(c.IsTriggerSet("SeePlayer"));
  c.Advance(0.01f);
  EXPECT_EQ(StateOf(c), "Aim");

  // The way back needs a fresh trigger, since the first was spent on reaching Aim.
  c.SetTrigger("SeePlayer");
  c.Advance(0.01f);
  EXPECT_EQ(StateOf(c), "Wait");
}

// Everything needed to reach Aim is true from the start, yet the first step ends in Wait. Chaining
// transitions within a step would skip Wait altogether.
TEST_F(ParameterTest, AtMostOneTransitionPerLayerPerAdvance) {
  auto& c = MakeController(kTriggers);
  EXPECT_EQ(StateOf(c), "Idle");
  c.SetTrigger("SeePlayer");
  c.SetBool("Ready", true);
  c.Advance(0.01f);
  EXPECT_EQ(StateOf(c), "Wait");
  // The step from Idle to Wait does not test the trigger, so it must leave it set for the next
  // one.
  EXPECT_TRUE(c.IsTriggerSet("SeePlayer"));
  c.Advance(0.01f);
  EXPECT_EQ(StateOf(c), "Aim");
}

// "Hit" satisfies both Walk's own transition to Run and the any-state one to Fall. Ending in Fall
// shows that any-state transitions are tried first.
TEST_F(ParameterTest, AnyStateTransitionsComeFirstAndMayForbidSelf) {
  auto& c = MakeController(R"({
    "parameters": [{"name": "Hit", "type": "Trigger"}, {"name": "Go", "type": "Trigger"}],
    "layers": [{"name": "Base", "states": [
      {"name": "Walk", "transitions": [{"to": "Run", "conditions": [{"parameter": "Hit"}]}]},
      {"name": "Run"},
      {"name": "Fall"}],
      "anyStateTransitions": [
        {"to": "Fall", "conditions": [{"parameter": "Hit"}], "canTransitionToSelf": false}]}]})");
  c.SetTrigger("Hit");
  c.Advance(0.01f);
  EXPECT_EQ(StateOf(c), "Fall");
  EXPECT_FALSE(c.IsTriggerSet("Hit"));

  // From Fall the any-state transition would lead to Fall itself, which it forbids.
  c.SetTrigger("Hit");
  c.Advance(0.01f);
  EXPECT_EQ(StateOf(c), "Fall");
  // No transition was taken, so the trigger is not consumed.
  EXPECT_TRUE(c.IsTriggerSet("Hit"));
}

}  // namespace
}  // namespace animation_test
