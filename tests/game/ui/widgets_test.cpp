// The UI framework's small widgets: the settings window and its open button, the reload
// button, the pulse, the sliding skip button and the stand-alone tap surface.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/services/fixed_device_services.h"
#include "engine/services/services.h"
#include "engine/storage/memory_key_value_store.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "game/analytics/privacy_policy_address.h"
#include "game/level_flow/progress_holder.h"
#include "game/ui/open_settings_button.h"
#include "game/ui/pulse_transform.h"
#include "game/ui/reload_game_button.h"
#include "game/ui/settings_window.h"
#include "game/ui/skip_button_slider.h"
#include "game/ui/tap_to_shoot.h"
#include "tests/game/ui/ui_fixture.h"
#include "tests/support/expect_near.h"

namespace game_ui_test {
namespace {

using engine::Vec2;
using engine::Vec3;
using testing_support::ExpectNear;

// Shared base of the widget tests, which swaps the engine's device services for a fixed double.
// The test keeps its own pointer to that double, so it can read back which addresses a widget
// asked the device to open.
class WidgetsTest : public GameUiTest {
 protected:
  WidgetsTest() : device_(std::make_shared<engine::FixedDeviceServices>()) {
    engine::Services::SetDevice(device_);
  }
  // Services holds the device outside the fixture, so it must be cleared here or it would reach
  // past this test. This body runs before the base fixtures' destructors.
  ~WidgetsTest() override { engine::Services::SetDevice(nullptr); }

  std::shared_ptr<engine::FixedDeviceServices> device_;
};

TEST_F(WidgetsTest, TheSettingsWindowHidesAtWakeUpOpensThroughItsButtonAndOpensThePolicyPage) {
  engine::SceneObject& canvas = MakeCanvas();
  engine::SceneObject& panel = Element(canvas, "Settings", {0, 0, 1000, 2000});
  // The panel is inactive while the window is added and its button fields are filled, so its
  // wake-up happens only at the later SetActive(true), with the fields in place.
  panel.SetActive(false);
  auto& window = panel.AddComponent<Framework::UI::SettingsWindow>();
  window.close = &ButtonAt(panel, "Close", {0, 1800, 200, 200});
  window.privacy = &ButtonAt(panel, "Privacy", {400, 900, 200, 100});
  EXPECT_EQ(window.policyUrl, Frameworks::PrivacyPolicy::PrivacyPolicyAddress());

  engine::Button& open = ButtonAt(canvas, "Gear", {800, 1800, 200, 200});
  auto& opener = open.GetSceneObject().AddComponent<Framework::UI::OpenSettingsButton>();
  opener.Inject(&window);

  panel.SetActive(true);  // its wake-up hides it again
  EXPECT_FALSE(panel.IsActiveSelf());

  // Each tap also runs one frame, so its effect can be checked on the next line.
  TapOn(open);
  EXPECT_TRUE(panel.IsActiveSelf());
  TapOn(*window.privacy);
  TapOn(*window.close);
  EXPECT_FALSE(panel.IsActiveSelf());
  TapOn(open);
  // The address is changed after the window woke up and after a first opening. The next tap must
  // open the new one, so the window has to read the field at each click and not keep a copy.
  window.policyUrl = "https://publisher.example/other";
  TapOn(*window.privacy);
  // Comparing the whole list also proves that the gear and close taps opened no page.
  EXPECT_EQ(device_->OpenedAddresses(),
            (std::vector<std::string>{Frameworks::PrivacyPolicy::PrivacyPolicyAddress(),
                                      "https://publisher.example/other"}));
}

TEST_F(WidgetsTest, TheSoundButtonFlipsTheSwitchInTheStoreBesideTheConsentAndSaysWhichItIs) {
  auto store = std::make_shared<engine::MemoryKeyValueStore>();
  engine::Services::SetStore(store);
  // A neighbouring key is seeded so the test can show at its end that flipping the sound leaves it
  // alone.
  store->SetInt("GdprConsent", 1);
  engine::SceneObject& canvas = MakeCanvas();
  engine::SceneObject& panel = Element(canvas, "Settings", {0, 0, 1000, 2000});
  panel.SetActive(false);
  auto& window = panel.AddComponent<Framework::UI::SettingsWindow>();
  window.sound = &ButtonAt(panel, "Sound", {400, 1200, 200, 100});
  engine::SceneObject& label = Element(panel, "Label", {400, 1400, 200, 100});
  window.soundLabel = &label.AddComponent<engine::Text>();
  panel.SetActive(true);  // wakes up hidden
  window.Show(true);
  // Absent means on.
  EXPECT_TRUE(Framework::UI::SettingsWindow::SoundOn(*store));
  EXPECT_EQ(window.soundLabel->text, "SOUND ON");
  // Taken after the window is shown, so the later comparison counts only the tap: one flip, one
  // save.
  const int saves = store->SaveCount();
  TapOn(*window.sound);
  // The fallback of -1 tells a stored 0 (off) from a missing key.
  EXPECT_EQ(store->GetInt("Sound", -1), 0);
  EXPECT_EQ(window.soundLabel->text, "SOUND OFF");
  EXPECT_EQ(store->SaveCount(), saves + 1);
  TapOn(*window.sound);
  EXPECT_EQ(store->GetInt("Sound", -1), 1);
  EXPECT_EQ(window.soundLabel->text, "SOUND ON");
  // The consent flag beside it is untouched.
  EXPECT_EQ(store->GetInt("GdprConsent", 0), 1);
  // The checks above are EXPECTs, which don't end the test when they fail, so this line still runs
  // and the store doesn't stay installed for the next test.
  engine::Services::SetStore(nullptr);
}

// Each volume button turns its own volume down a step per tap and from off back to full, saved
// at once in the store beside the sound switch; a stored value off the steps joins them.
TEST_F(WidgetsTest, EachVolumeButtonStepsItsVolumeDownAndFromOffBackToFull) {
  using Window = Framework::UI::SettingsWindow;
  auto store = std::make_shared<engine::MemoryKeyValueStore>();
  engine::Services::SetStore(store);
  // The three seeds cover different cases: 60 lies between two steps, 250 is above the range, and
  // the master volume is left absent.
  store->SetInt("Sound", 1);
  store->SetInt("EffectsVolume", 60);
  store->SetInt("MusicVolume", 250);
  engine::SceneObject& canvas = MakeCanvas();
  engine::SceneObject& panel = Element(canvas, "Settings", {0, 0, 1000, 2000});
  panel.SetActive(false);
  auto& window = panel.AddComponent<Window>();
  // One volume's wiring. The pointers lead to the window's own Ref fields, so the loop below can
  // fill them and the taps can later reach the button through a double dereference.
  struct Row {
    engine::Ref<engine::Button>* button;
    engine::Ref<engine::Text>* label;
    const char* key;
    const char* name;
    float y;
  };
  const std::vector<Row> rows = {
      {&window.masterVolume, &window.masterVolumeLabel, "MasterVolume", "MASTER", 1200},
      {&window.musicVolume, &window.musicVolumeLabel, "MusicVolume", "MUSIC", 1000},
      {&window.effectsVolume, &window.effectsVolumeLabel, "EffectsVolume", "EFFECTS", 800}};
  for (const Row& row : rows) {
    *row.button = &ButtonAt(panel, row.key, {100, row.y, 400, 100});
    engine::SceneObject& label =
        Element(panel, std::string(row.key) + " label", {600, row.y, 300, 100});
    *row.label = &label.AddComponent<engine::Text>();
  }
  panel.SetActive(true);
  window.Show(true);
  // Absent is full, out of range is clamped, the labels show what the store holds.
  EXPECT_EQ(window.masterVolumeLabel->text, "MASTER 100%");
  EXPECT_EQ(window.musicVolumeLabel->text, "MUSIC 100%");
  EXPECT_EQ(window.effectsVolumeLabel->text, "EFFECTS 60%");
  EXPECT_EQ(Window::VolumePercent(*store, Window::Volume::Music), 100);

  // From 60 the tap goes to the next multiple of 25 below, 50, and not down by a full 25 to 35.
  TapOn(**rows[2].button);
  EXPECT_EQ(store->GetInt("EffectsVolume", -1), 50);
  const int saves = store->SaveCount();
  // The stored 250 counts as 100, so the first tap gives 75. The fifth tap finds 0 and wraps to
  // 100, and the sixth shows that the steps go on from there.
  for (const int expected : {75, 50, 25, 0, 100, 75}) {
    TapOn(**rows[1].button);
    EXPECT_EQ(store->GetInt("MusicVolume", -1), expected);
    EXPECT_EQ(window.musicVolumeLabel->text, "MUSIC " + std::to_string(expected) + "%");
  }
  EXPECT_EQ(store->SaveCount(), saves + 6);
  // The other volumes and the sound switch are untouched.
  EXPECT_EQ(store->GetInt("MasterVolume", -1), -1);
  // Still the 50 from its own single tap, after six taps on the music button.
  EXPECT_EQ(store->GetInt("EffectsVolume", -1), 50);
  EXPECT_EQ(store->GetInt("Sound", -1), 1);
  engine::Services::SetStore(nullptr);
}

TEST_F(WidgetsTest, TheReloadButtonNeverShowsOnTheFirstLevelAndReportsItsClicks) {
  auto progress = std::make_shared<Velmora::Leveling::ProgressHolder>(0, 10);
  engine::SceneObject& canvas = MakeCanvas();
  engine::Button& button = ButtonAt(canvas, "Reload", {0, 0, 200, 200});
  auto& reload = button.GetSceneObject().AddComponent<Framework::UI::ReloadGameButton>();
  reload.Inject(progress);
  engine::SceneObject& object = reload.GetSceneObject();

  // Level 1 is the first level here. Only the first row has the level overrule the request: show
  // is true, yet the button must stay hidden.
  const struct {
    int level;
    bool show;
    bool shown;
  } cases[] = {{1, true, false}, {2, true, true}, {2, false, false}, {1, false, false}};
  for (const auto& c : cases) {
    // The object starts in the opposite of the expected state, so a Show that did nothing would
    // fail in every row.
    object.SetActive(!c.shown);
    progress->SetCurrentGlobalLevelIndex(c.level);
    reload.Show(c.show);
    EXPECT_EQ(object.IsActiveSelf(), c.shown) << "level " << c.level << " show " << c.show;
  }

  // The last row left the button hidden, and a hidden button takes no tap, so it is shown on level
  // 2 first.
  progress->SetCurrentGlobalLevelIndex(2);
  reload.Show(true);
  int clicks = 0;
  reload.Clicked.Subscribe([&] { ++clicks; });
  TapOn(button);
  EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetsTest, APulsePlaysOnceAndStopRestoresTheCapturedScale) {
  engine::SceneObject& badge = Create("Badge");
  badge.GetTransform().SetLocalScale({2.0f, 3.0f, 1.0f});
  auto& pulse = badge.AddComponent<Framework::UI::PulseTransform>();
  // Turned off before any frame runs, so the only pulse is the one started by Play.
  pulse.autoStartWhenActive = false;
  ExpectNear(pulse.OriginalScale(), {2.0f, 3.0f, 1.0f});

  // Tweens are counted against this baseline, so the test doesn't depend on others that may be
  // running.
  const int before = engine::tween::ActiveTweenCount();
  pulse.Play();
  pulse.Play();
  // Two calls to Play add one tween. A second one would have both writing the same scale.
  EXPECT_EQ(engine::tween::ActiveTweenCount(), before + 1);
  Seconds(0.7);
  const Vec3 grown = badge.GetTransform().GetLocalScale();
  EXPECT_GT(grown.x, 2.0f);
  // The pulse grows by at most 5 percent: 2.0 * 1.05 = 2.1, plus a small allowance for float
  // rounding.
  EXPECT_LE(grown.x, 2.0f * 1.05f + 1e-5f);
  Seconds(0.5);  // past the top: it comes back (yoyo) and keeps going
  EXPECT_TRUE(pulse.IsPulsing());

  pulse.Stop();
  // Compared exactly and before another frame runs: Stop must write the captured scale itself, at
  // once, even in the middle of a pulse.
  EXPECT_EQ(badge.GetTransform().GetLocalScale(), Vec3(2.0f, 3.0f, 1.0f));
  EXPECT_EQ(engine::tween::ActiveTweenCount(), before);
  // A tween left behind would move the scale again within these frames.
  Frames(3);
  EXPECT_EQ(badge.GetTransform().GetLocalScale(), Vec3(2.0f, 3.0f, 1.0f));
}

TEST_F(WidgetsTest, APulseStartsByItselfWhileItsObjectIsActive) {
  engine::SceneObject& badge = Create("Badge");
  auto& pulse = badge.AddComponent<Framework::UI::PulseTransform>();
  // Adding the component starts nothing yet; the pulse begins with the first frame.
  EXPECT_FALSE(pulse.IsPulsing());
  Frames(1);
  EXPECT_TRUE(pulse.IsPulsing());
  Frames(10);
  EXPECT_GT(badge.GetTransform().GetLocalScale().x, 1.0f);
}

class SkipSliderTest : public WidgetsTest {
 protected:
  // A skip button at (100, 100) and an anchor whose pivot sits at (600, 400), in a canvas.
  Framework::UI::SkipButtonSlider& MakeSlider() {
    engine::SceneObject& canvas = MakeCanvas();
    skip = &ButtonAt(canvas, "Skip", {100, 100, 100, 50});
    anchor = &RectOf(Element(canvas, "SkipAnchor", {600, 400, 10, 10}));
    engine::SceneObject& holder = Element(canvas, "Slider");
    // Kept inactive until both fields are set, because the slider records the skip button's
    // starting height when it wakes.
    holder.SetActive(false);
    auto& slider = holder.AddComponent<Framework::UI::SkipButtonSlider>();
    slider.skip = skip;
    slider.slideAnchor = anchor;
    holder.SetActive(true);  // wakes with its fields in place, as a loaded scene does
    return slider;
  }
  // Elements have their pivot at the bottom-left, so this is the button's corner, (100, 100) at
  // the start, and not its centre. MakeSlider must have run, as skip is null before it.
  Vec2 SkipPos() const { return RectOf(skip->GetSceneObject()).GetScreenPosition(); }

  engine::Button* skip = nullptr;
  engine::RectTransform* anchor = nullptr;
};

TEST_F(SkipSliderTest, ShowingWaitsThenSlidesOntoTheAnchorAndHidingPutsItBack) {
  auto& slider = MakeSlider();
  EXPECT_EQ(slider.SkipStartY(), 100.0f);

  slider.Show(true);
  EXPECT_TRUE(skip->GetSceneObject().IsActiveSelf());
  // The times bracket the motion: at 1.15 s the button hasn't moved, at 1.45 s it is between the
  // two heights, and 1.9 s is enough for the wait and the slide together.
  Seconds(1.15);
  EXPECT_EQ(SkipPos(), Vec2(100, 100));  // still waiting
  Seconds(0.3);
  EXPECT_GT(SkipPos().y, 100.0f);
  EXPECT_LT(SkipPos().y, 400.0f);

  slider.Show(false);  // mid-slide: stopped, hidden, back at its height
  EXPECT_FALSE(skip->GetSceneObject().IsActiveSelf());
  EXPECT_EQ(SkipPos().y, 100.0f);
  // Hiding restores only the height. The x stays wherever the slide was cut off, so it is read
  // here and not assumed to be 100.
  const float x = SkipPos().x;
  // Longer than the rest of the slide would have taken, so a tween that survived the hiding would
  // show up as movement.
  Seconds(1.0);
  EXPECT_EQ(SkipPos(), Vec2(x, 100.0f));

  // This slide starts from the x left by the interrupted one and must still end on the anchor in
  // both axes.
  slider.Show(true);
  Seconds(1.9);
  EXPECT_NEAR(SkipPos().x, 600.0f, 1e-3f);
  EXPECT_NEAR(SkipPos().y, 400.0f, 1e-3f);
}

TEST_F(WidgetsTest, ATapOnTheStandAloneTapSurfaceHidesItThenReports) {
  engine::SceneObject& canvas = MakeCanvas();
  engine::SceneObject& surface = Element(canvas, "TapSurface", {0, 0, 1000, 2000});
  // The image is what takes the taps for the surface.
  surface.AddComponent<engine::Image>();
  auto& tap = surface.AddComponent<Framework::UI::TapToShoot>();
  int clicked = 0;
  tap.Clicked.Subscribe([&] {
    // Checked inside the callback, since only there can the order be seen: the surface is already
    // hidden when the click is reported.
    EXPECT_FALSE(surface.IsActiveSelf());
    ++clicked;
  });
  Tap({500, 500});
  EXPECT_EQ(clicked, 1);
  // The hidden surface takes no tap, so the count stays at 1 until Show(true) brings it back for
  // another.
  Tap({500, 500});
  EXPECT_EQ(clicked, 1);
  tap.Show(true);
  Tap({500, 500});
  EXPECT_EQ(clicked, 2);
}

}  // namespace
}  // namespace game_ui_test
