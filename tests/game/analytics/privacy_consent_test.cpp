// Privacy consent: the window hidden at scene start and shown only while no consent is recorded,
// the policy buttons opening the built-in address, consent stored under "GdprConsent" and saved,
// no analytics event written before consent, consent surviving a restart with the file store, and
// labels picked by the device's language.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/core/scene_object.h"
#include "engine/services/file_analytics_service.h"
#include "engine/services/fixed_device_services.h"
#include "engine/services/recording_analytics_service.h"
#include "engine/services/services.h"
#include "engine/storage/file_key_value_store.h"
#include "engine/storage/memory_key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/analytics/analytics.h"
#include "game/analytics/analytics_init.h"
#include "game/analytics/consent_window.h"
#include "game/analytics/localized_label.h"
#include "game/analytics/privacy_policy_address.h"
#include "game/injection/injector.h"
#include "tests/engine/storage/temp_folder.h"
#include "tests/support/engine_test.h"

namespace {

using engine::Language;
using engine::SceneObject;
using Frameworks::PrivacyPolicy::ConsentWindow;
using Frameworks::PrivacyPolicy::LocalizationKV;
using Frameworks::PrivacyPolicy::LocalizedLabel;

// The menu's consent window, its analytics owner and a settings button that asks to see the
// window, under a root that stays inactive until the scene pass has run.
constexpr const char* kMenu = R"({"name": "Menu", "objects": [
  {"name": "UI", "id": "ui", "active": false, "children": [
    {"name": "Consent", "components": [{"type": "Frameworks.PrivacyPolicy.ConsentWindow",
       "id": "window", "fields": {"terms": {"ref": "terms"}, "privacy": {"ref": "privacy"},
                                   "accept": {"ref": "accept"}}}],
     "children": [
       {"name": "Title", "components": [
         {"type": "Engine.UI.Text", "fields": {"text": "Privacy"}},
         {"type": "Frameworks.PrivacyPolicy.LocalizedLabel", "fields": {"values": [
           {"Language": "French", "Value": "Confidentialit\u00e9"},
           {"Language": 15, "Value": "Datenschutz"}]}}]},
       {"name": "Terms", "components": [{"type": "Engine.UI.Button", "id": "terms"}]},
       {"name": "Privacy", "components": [{"type": "Engine.UI.Button", "id": "privacy"}]},
       {"name": "Accept", "components": [{"type": "Engine.UI.Button", "id": "accept"}]}]},
    {"name": "Analytics", "components": [{"type": "AnalyticsInit", "id": "init"}]},
    {"name": "Settings", "components": [{"type": "Engine.UI.Button", "fields": {"onClick": [
      {"target": {"ref": "init"}, "method": "SetVisible", "arg": true}]}}]}]}]})";

// Runs the real consent window and analytics owner from `kMenu` against an in-memory store, a
// recording service and a fixed device, so tests can press buttons and inspect the effects.
class ConsentTest : public testing_support::EngineTest {
 protected:
  ConsentTest() {
    kantrel::Injector::ResetForTesting();
    // The reset comes before the setters, since it would otherwise drop the services they install.
    engine::Services::Reset();
    engine::Services::SetDevice(device_);
    engine::Services::SetAnalytics(analytics_);
    engine::Services::SetStore(store_);
  }
  ~ConsentTest() override {
    kantrel::Injector::ResetForTesting();
    engine::Services::Reset();
    LocalizedLabel::debug = false;
    // The language test turns the override on without choosing a language, so it relies on Russian
    // being restored here.
    LocalizedLabel::debugLang = Language::Russian;
    Analytics::ResetStartTime();
  }

  /// Loads the menu, binds its window, runs the scene pass and wakes the menu.
  void LoadMenu() {
    // The "UI" root is inactive in the scene text, so its components can be found and injected
    // before they wake.
    Eng().LoadSceneFrom("Menu", [&](engine::Scene& scene) {
      Eng().GetSystem<engine::AssetLibrary>().LoadSceneText(kMenu, "menu.json", scene);
    });
    window_ = Component<ConsentWindow>("Consent");
    init_ = Component<AnalyticsInit>("Analytics");
    // The order matters: the window must be bound before the injection pass hands it to the owner,
    // and the owner must have it before activation wakes the menu.
    kantrel::Injector::Bind<ConsentWindow>(window_);
    kantrel::Injector::InjectAll(ActiveScene());
    ActiveScene().FindObject("UI")->SetActive(true);
  }
  // Returns null when the object or the component is absent. `Press` dereferences the result
  // unchecked, so its name must match an object with a button.
  template <class T>
  T* Component(const std::string& object) {
    SceneObject* o = ActiveScene().FindObject(object);
    return o != nullptr ? o->GetComponent<T>() : nullptr;
  }
  void Press(const std::string& button) { Component<engine::Button>(button)->Press(); }
  // Reads the object's own flag, not that of its parents. The window hides by switching off its
  // own object, while the "UI" root stays active.
  bool WindowShown() { return ActiveScene().FindObject("Consent")->IsActiveSelf(); }

  std::shared_ptr<engine::FixedDeviceServices> device_ =
      std::make_shared<engine::FixedDeviceServices>();
  std::shared_ptr<engine::RecordingAnalyticsService> analytics_ =
      std::make_shared<engine::RecordingAnalyticsService>();
  std::shared_ptr<engine::MemoryKeyValueStore> store_ =
      std::make_shared<engine::MemoryKeyValueStore>();
  // Both pointers refer to components of the loaded scene, and `LoadMenu` fetches them again each
  // time it runs.
  ConsentWindow* window_ = nullptr;
  AnalyticsInit* init_ = nullptr;
};

TEST_F(ConsentTest, TheWindowIsOfferedUntilConsentIsGivenAndNothingIsReportedBefore) {
  LoadMenu();
  ASSERT_NE(window_, nullptr);
  ASSERT_NE(init_, nullptr);
  EXPECT_EQ(init_->consentWindow(), window_);  // through the scene pass
  EXPECT_FALSE(WindowShown());                 // hidden at every scene start
  EXPECT_TRUE(engine::Services::HasAnalyticsGate());

  // Reports made before consent are dropped, not queued. After the window is accepted, the list
  // holds just the start sent from then on.
  Analytics::StartLevel(1, 0, 1, false, "Dock");
  Analytics::RateUs(5);
  EXPECT_TRUE(analytics_->Events().empty());
  EXPECT_EQ(analytics_->SendCount(), 0);

  Press("Settings");  // an authored SetVisible(true)
  EXPECT_TRUE(WindowShown());
  Press("Terms");
  Press("Privacy");
  // Two equal entries, because both policy buttons open the same address.
  EXPECT_EQ(device_->OpenedAddresses(),
            (std::vector<std::string>(2, Frameworks::PrivacyPolicy::PrivacyPolicyAddress())));
  EXPECT_EQ(window_->policyUrl, Frameworks::PrivacyPolicy::PrivacyPolicyAddress());
  EXPECT_FALSE(window_->policyUrl.empty());
  // Goes through the owner, as the settings button does. Hiding needs no consent, so the window
  // can be offered again just below.
  init_->SetVisible(false);
  EXPECT_FALSE(WindowShown());
  init_->SetVisible(true);

  int accepted = 0;
  // Counts how often the window announces acceptance, once per press of the button.
  window_->Accepted.Subscribe([&] { ++accepted; });
  Press("Accept");
  EXPECT_EQ(accepted, 1);
  EXPECT_FALSE(WindowShown());
  EXPECT_EQ(store_->GetInt("GdprConsent"), 1);
  EXPECT_EQ(store_->SaveCount(), 1);  // written at once

  // From now on events are reported, and the window is not offered any more.
  Analytics::StartLevel(1, 0, 1, false, "Dock");
  // The size of 1 also shows that the two reports held back earlier were not delivered late.
  ASSERT_EQ(analytics_->Events().size(), 1u);
  EXPECT_EQ(analytics_->Events()[0].name, "level_start");
  // The same button opened the window before. The owner now finds consent recorded and leaves it
  // hidden.
  Press("Settings");
  EXPECT_FALSE(WindowShown());

  // Accepting again (the window shown by other means) stores 1 again and closes it again.
  window_->Show(true);
  Press("Accept");
  EXPECT_EQ(accepted, 2);
  EXPECT_FALSE(WindowShown());
  EXPECT_EQ(store_->GetInt("GdprConsent"), 1);
  // The second acceptance saves again even though the stored value did not change.
  EXPECT_EQ(store_->SaveCount(), 2);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(ConsentTest, OnlyTheInteger1CountsAsConsent) {
  struct Case {
    const char* what;
    std::function<void(engine::KeyValueStore&)> store;
    bool consent;
  };
  // Values other than the integer 1 count as no consent: a missing key, another number, or the
  // text "1".
  const std::vector<Case> cases = {
      {"no key", [](engine::KeyValueStore&) {}, false},
      {"0", [](engine::KeyValueStore& s) { s.SetInt("GdprConsent", 0); }, false},
      {"2", [](engine::KeyValueStore& s) { s.SetInt("GdprConsent", 2); }, false},
      {"text 1", [](engine::KeyValueStore& s) { s.SetString("GdprConsent", "1"); }, false},
      {"1", [](engine::KeyValueStore& s) { s.SetInt("GdprConsent", 1); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one store, so the previous case's key has to go first; the "no key" case
    // depends on it.
    store_->DeleteAll();
    c.store(*store_);
    // Static and read straight from the store, so it answers before a menu or an owner has been
    // loaded.
    EXPECT_EQ(AnalyticsInit::HasConsent(), c.consent);
    LoadMenu();
    init_->SetVisible(true);
    EXPECT_EQ(WindowShown(), !c.consent);
    // Clears what is already recorded, so the count below covers just the one rating report.
    analytics_->Clear();
    Analytics::RateUs(3);
    EXPECT_EQ(analytics_->Events().size(), c.consent ? 1u : 0u);
    // Drops the binding to this case's window, so that the next `LoadMenu` can bind its own.
    kantrel::Injector::ResetForTesting();
  }
}

TEST_F(ConsentTest, ConsentInTheFileStoreSurvivesARestart) {
  storage_test::TempFolder folder;
  const std::filesystem::path events = folder / engine::FileAnalyticsService::kFileName;
  // Imitates a new process: the old services and bindings are dropped, then a new store and a new
  // analytics service are opened on the same folder. What survives must have come from disk.
  const auto startProcess = [&] {
    engine::Services::Reset();
    engine::Services::SetDevice(device_);
    engine::Services::SetStore(std::make_shared<engine::FileKeyValueStore>(folder.Path()));
    engine::Services::SetAnalytics(std::make_shared<engine::FileAnalyticsService>(events));
    kantrel::Injector::ResetForTesting();
  };

  startProcess();
  LoadMenu();
  Analytics::StartLevel(1, 0, 1, false, "Dock");
  // Without consent the events file is not even created.
  EXPECT_FALSE(std::filesystem::exists(events));  // nothing written without consent
  init_->SetVisible(true);
  Press("Accept");
  // A separate store opened on the folder sees the value, which shows that accepting wrote it to
  // disk and did not just keep it in memory.
  EXPECT_EQ(engine::FileKeyValueStore(folder.Path()).GetInt("GdprConsent"), 1);
  Analytics::StartLevel(1, 0, 1, false, "Dock");
  ASSERT_TRUE(std::filesystem::exists(events));
  const std::string firstRun = storage_test::ReadText(events);
  // Each event ends in one newline, so a count of 1 means that the start sent before consent was
  // not written later.
  EXPECT_EQ(std::count(firstRun.begin(), firstRun.end(), '\n'), 1);

  startProcess();
  LoadMenu();
  EXPECT_TRUE(AnalyticsInit::HasConsent());
  // Asking for the window has no effect in the second run, because consent was read back from the
  // file.
  init_->SetVisible(true);
  EXPECT_FALSE(WindowShown());
  Analytics::StartLevel(2, 0, 1, false, "Quay");
  const std::string bothRuns = storage_test::ReadText(events);
  // The second run adds its line to the first run's file, giving 1 + 1 = 2.
  EXPECT_EQ(std::count(bothRuns.begin(), bothRuns.end(), '\n'), 2);
  EXPECT_NE(bothRuns.find("\"level_name\":\"Quay\""), std::string::npos);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(ConsentTest, AnOwnerWithoutAWindowSaysSoAndStillHoldsEventsBack) {
  SceneObject& object = Create("Analytics");
  // The object is already active, so the owner wakes as it is added, with nothing injected, and
  // logs the missing window at once.
  auto& init = object.AddComponent<AnalyticsInit>();
  EXPECT_EQ(log_.Count("AnalyticsInit has no consent window: consent cannot be given"), 1);
  // Showing a missing window must be harmless, and the gate must stay closed afterwards.
  init.SetVisible(true);
  Analytics::RateUs(1);
  EXPECT_TRUE(analytics_->Events().empty());
}

TEST_F(ConsentTest, LabelsFollowTheDeviceLanguageAndKeepTheirTextWithoutAMatch) {
  struct Case {
    Language device;
    bool debug;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {Language::German, false, "Privacy"},  // English and French only: the authored text
      {Language::French, false, "Confidentialite"},
      {Language::English, false, "Privacy policy"},
      {Language::English, true, "Konfidentsialnost"},  // the process-wide override
  };
  for (const Case& c : cases) {
    // Set before the label wakes, since the label picks its text for the language in force at that
    // moment.
    device_->SetSystemLanguage(c.device);
    LocalizedLabel::debug = c.debug;
    SceneObject& object = Create("Title");
    // Kept inactive while the text and the values are filled in. On an active object the label
    // would wake when added, with an empty list.
    object.SetActive(false);
    auto& text = object.AddComponent<engine::Text>();
    text.text = "Privacy";
    auto& label = object.AddComponent<LocalizedLabel>();
    // French is listed twice on purpose: the first match wins, so "second French entry" must not
    // appear.
    label.values = {{Language::English, "Privacy policy"},
                    {Language::French, "Confidentialite"},
                    {Language::French, "second French entry"},
                    {Language::Russian, "Konfidentsialnost"}};
    object.SetActive(true);
    // The label found the text component on its own object; the test never assigned it.
    EXPECT_EQ(label.txt(), &text);
    EXPECT_EQ(text.text, c.expected) << static_cast<int>(c.device) << " debug " << c.debug;
  }

  // The menu's authored title, on a German device.
  device_->SetSystemLanguage(Language::German);
  // The last case left the override on, which would make the label ignore the German device.
  LocalizedLabel::debug = false;
  LoadMenu();
  window_->Show(true);
  // The title's entry with the numeric language 15 matches German, so a language can be authored
  // as a number as well as by name.
  EXPECT_EQ(Component<engine::Text>("Title")->text, "Datenschutz");
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
