// The parameter test every write of an actor goes through: names without regard to letter case,
// and the kind when one is asked for.

#include <gtest/gtest.h>

#include <optional>

#include "game/enemies/animator_extensions.h"
#include "tests/game/enemies/enemies_test_support.h"

namespace enemies_test {
namespace {

using engine::AnimationParameterType;
using Misc::AnimatorExtensions;

using AnimatorExtensionsTest = ActorTest;

// Checks the parameter lookup on a controller parsed from JSON and on one without an asset, and
// the string comparison on its own. The case table gives a name, perhaps a kind, and the expected
// answer; nullopt leaves the kind open. Case folding reaches beyond ASCII, to Ä and Cyrillic, but
// accents still count, so Arger does not find Ärger.
TEST_F(AnimatorExtensionsTest, NamesMatchWithoutCaseAndKindsMatchExactly) {
  auto& c = Controller(Create("Actor"), R"({"parameters": [
      {"name": "Movement", "type": "Int"}, {"name": "SeePlayer", "type": "Trigger"},
      {"name": "Burning", "type": "Bool"}, {"name": "SlowmoFactor", "type": "Float"},
      {"name": "Ärger", "type": "Bool"}, {"name": "Бег", "type": "Float"}],
      "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})");
  struct Case {
    const char* name;
    std::optional<AnimationParameterType> type;
    bool expected;
  };
  const Case cases[] = {
      {"Movement", AnimationParameterType::Int, true},
      {"movement", AnimationParameterType::Int, true},
      {"MOVEMENT", std::nullopt, true},
      {"Movement", AnimationParameterType::Float, false},
      {"seeplayer", AnimationParameterType::Trigger, true},
      {"SeePlayer", AnimationParameterType::Bool, false},
      {"burning", AnimationParameterType::Bool, true},
      {"slowmofactor", AnimationParameterType::Float, true},
      {"Slowmo", std::nullopt, false},
      {"SlowmoFactor ", std::nullopt, false},
      {"", std::nullopt, false},
      {"äRGER", AnimationParameterType::Bool, true},
      {"бЕГ", AnimationParameterType::Float, true},
      {"Arger", std::nullopt, false},
  };
  for (const Case& k : cases)
    EXPECT_EQ(AnimatorExtensions::HasParameter(c, k.name, k.type), k.expected) << k.name;
  // A failed lookup is an ordinary answer: the rows that expect false must leave no warning.
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(AnimatorExtensionsTest, AControllerWithoutAnAssetHasNoParameters) {
  // SetController is not called, so the lookup has nothing to search and must answer false.
  auto& c = Create("Empty").AddComponent<engine::AnimationController>();
  EXPECT_FALSE(AnimatorExtensions::HasParameter(c, "Movement"));
}

TEST_F(AnimatorExtensionsTest, MalformedTextOnlyEqualsItself) {
  const std::string broken = "Run\xC3";  // a lead byte without its continuation
  // The letters before the stray byte still fold.
  EXPECT_TRUE(AnimatorExtensions::EqualsIgnoreCase(broken, "RUN\xC3"));
  EXPECT_FALSE(AnimatorExtensions::EqualsIgnoreCase(broken, "Run"));
  // C3 A4 is the complete letter ä; the lone C3 must not pass for it.
  EXPECT_FALSE(AnimatorExtensions::EqualsIgnoreCase(broken, "Run\xC3\xA4"));
}

}  // namespace
}  // namespace enemies_test
