// A registered type's authoring rules at its components' wake-up: they run before Awake on the
// content as loaded, placed or spawned, log each finding with the rule's severity and words, and
// leave out the rules registered for validation alone and components woken inside AddComponent.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/assets/instantiate.h"
#include "engine/reflect/authoring_rule.h"
#include "engine/reflect/type_registry.h"
#include "tests/support/engine_test.h"

namespace wake_up_rules_test {

class Beacon : public engine::Behaviour {
 public:
  std::string label;
  int range = 1;

  /// The errors logged when this beacon woke: the rules' findings come first.
  std::vector<std::string> errorsAtAwake;
  static engine::CapturingLogSink* log;

  void Awake() override {
    if (log != nullptr) errorsAtAwake = log->Texts(engine::LogLevel::Error);
  }
};
engine::CapturingLogSink* Beacon::log = nullptr;

// Not registered: never checked.
class Stray : public Beacon {};

void Register() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto& reg = engine::TypeRegistry::Global();
    reg.SetModule("Tests");
    reg.Component<Beacon>("Tests.Beacon")
        .Base<engine::Behaviour>()
        .Field("label", &Beacon::label)
        .Field("range", &Beacon::range);
    reg.Rule<Beacon>("beacon-label", engine::RuleSeverity::Error, "a beacon has a label",
                     [](const Beacon& b, engine::RuleReport& report) {
                       if (b.label.empty()) report.Flag("label", "no label is set");
                     });
    reg.Rule<Beacon>("beacon-range", engine::RuleSeverity::Warning, "a beacon reaches far",
                     [](const Beacon& b, engine::RuleReport& report) {
                       if (b.range < 2) report.Flag("range", "a range below 2 reaches nobody");
                     });
    reg.Rule<Beacon>(
        "beacon-alone", engine::RuleSeverity::Error, "reads the whole file",
        [](const Beacon&, engine::RuleReport& report) { report.Flag("", "validate only"); },
        engine::RuleScope::ValidateOnly);
  });
}

class WakeUpRulesTest : public testing_support::EngineTest {
 protected:
  WakeUpRulesTest() {
    Register();
    Beacon::log = &log_;
  }
  ~WakeUpRulesTest() override { Beacon::log = nullptr; }

  void Load(const std::string& text) {
    Eng().GetSystem<engine::AssetLibrary>().LoadSceneText(text, "scene.json", ActiveScene());
  }
};

TEST_F(WakeUpRulesTest, ALoadedComponentIsCheckedBeforeItsAwakeWithTheRulesWordsAndSeverity) {
  Load(R"({"objects": [{"name": "Pier", "children": [
      {"name": "Lamp", "components": [{"type": "Tests.Beacon", "fields": {"range": 1}}]},
      {"name": "Mast", "components": [{"type": "Tests.Beacon",
                                       "fields": {"label": "mast", "range": 5}}]}]}]})");
  const std::string finding = "'Pier/Lamp' Tests.Beacon.label: no label is set";
  EXPECT_EQ(Errors(), std::vector<std::string>{finding});
  EXPECT_EQ(Warnings(), std::vector<std::string>{
                            "'Pier/Lamp' Tests.Beacon.range: a range below 2 reaches nobody"});
  const auto* lamp = ActiveScene().FindObject("Lamp")->GetComponent<Beacon>();
  EXPECT_EQ(lamp->errorsAtAwake, std::vector<std::string>{finding});
}

TEST_F(WakeUpRulesTest, CopiesAndActivatedObjectsAreCheckedAsTheyWake) {
  // Authored before it is activated: the rules see the fields as set.
  engine::SceneObject& kept = Create("Kept");
  kept.SetActive(false);
  Beacon& beacon = kept.AddComponent<Beacon>();
  EXPECT_TRUE(Errors().empty());
  beacon.range = 3;
  kept.SetActive(true);
  EXPECT_EQ(Errors(), std::vector<std::string>{"'Kept' Tests.Beacon.label: no label is set"});
  EXPECT_TRUE(Warnings().empty());

  // A spawned copy wakes inside the spawn call, with the original's fields.
  engine::Instantiate(kept);
  ASSERT_EQ(Errors().size(), 2u);
  EXPECT_NE(Errors().back().find("' Tests.Beacon.label: no label is set"), std::string::npos)
      << Errors().back();
}

TEST_F(WakeUpRulesTest, NothingIsCheckedInsideAddComponentOrForAnUnregisteredType) {
  // On an active object a component wakes before its caller can set a field.
  Beacon& added = Create("Added").AddComponent<Beacon>();
  added.label = "later";
  engine::SceneObject& stray = Create("Stray");
  stray.SetActive(false);
  stray.AddComponent<Stray>();
  stray.SetActive(true);
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(Warnings().empty());
}

}  // namespace wake_up_rules_test
