// Buttons: authored click lists and code listeners, interactable flags, and taps that reach a
// button through the image below it.

#include <gtest/gtest.h>

#include "engine/assets/asset_library.h"
#include "engine/assets/instantiate.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace ui_test {
namespace {

using engine::SceneObject;
using Names = std::vector<std::string>;

// A canvas with a panel that holds a label and a button whose image covers (100, 100, 200, 80).
constexpr const char* kButtonScene = R"({
  "name": "Buttons",
  "objects": [
    {"name": "Canvas", "rect": true,
     "components": [{"type": "Engine.UI.Canvas"}],
     "children": [
       {"name": "Panel", "id": "panel", "rect": true,
        "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        "children": [
          {"name": "Label", "id": "label", "rect": true,
           "components": [{"type": "Engine.UI.Text", "id": "labelText",
                           "fields": {"text": "idle", "raycastTarget": false}}]},
          {"name": "Button", "rect": true,
           "transform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                         "anchoredPosition": [100, 100], "sizeDelta": [200, 80]},
           "components": [
             {"type": "Engine.UI.Image"},
             {"type": "Engine.UI.Button", "id": "button", "fields": {
                "onClick": [{"target": {"ref": "labelText"}, "method": "SetText", "arg": "pressed"},
                            {"target": {"ref": "panel"}, "method": "SetActive", "arg": false}]}}]}
        ]}
     ]}
  ]})";

class ButtonTest : public UiTest {
 protected:
  // Each test calls this first; until then the three pointers are null. The lookups go by name, so
  // they depend on the names in kButtonScene.
  void Load() {
    Eng().GetSystem<engine::AssetLibrary>().LoadSceneText(kButtonScene, "buttons.json",
                                                          ActiveScene());
    button = ActiveScene().FindObject("Button")->GetComponent<engine::Button>();
    label = ActiveScene().FindObject("Label")->GetComponent<engine::Text>();
    panel = ActiveScene().FindObject("Panel");
  }
  // The scene owns these objects. The pointers are borrowed and hold only as long as the loaded
  // objects exist.
  engine::Button* button = nullptr;
  engine::Text* label = nullptr;
  SceneObject* panel = nullptr;
};

TEST_F(ButtonTest, TapOnTheButtonImageRunsTheAuthoredClickList) {
  Load();
  ASSERT_NE(button, nullptr);
  Tap({50, 50});  // beside the button
  EXPECT_EQ(label->GetText(), "idle");
  // The button spans x from 100 to 300 and y from 100 to 180, so this point hits its image.
  Tap({150, 120});
  EXPECT_EQ(label->GetText(), "pressed");
  // The list's second entry turns off the panel that contains the button itself. Both entries must
  // take effect, in the order in which they are written.
  EXPECT_FALSE(panel->IsActiveSelf());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(ButtonTest, CodeListenersRunAfterTheAuthoredOnesInOrder) {
  Load();
  Names calls;
  // Reads the label inside the listener: "pressed" proves that the authored SetText had already
  // run.
  button->onClick.AddListener([&] { calls.push_back("first saw " + label->GetText()); });
  // The returned id is the only way to name this lambda again when it is to be removed.
  const int second = button->onClick.AddListener([&] { calls.push_back("second"); });
  button->onClick.AddListener([&] { calls.push_back("third"); });
  Tap({150, 120});
  EXPECT_EQ(calls, (Names{"first saw pressed", "second", "third"}));

  // The authored list switched the panel off, and a button under an inactive panel gets no tap.
  panel->SetActive(true);
  button->onClick.RemoveListener(second);
  calls.clear();
  Tap({150, 120});
  // Removing the middle listener leaves the other two in their order.
  EXPECT_EQ(calls, (Names{"first saw pressed", "third"}));
}

TEST_F(ButtonTest, ListenerBoundToAnOwnerStopsWhenTheOwnerIsDestroyed) {
  Load();
  SceneObject& listener = Create("listener");
  auto& owner = listener.AddComponent<ClickRecorder>();
  int ownerCalls = 0, plainCalls = 0;
  // Ties the listener to a component, unlike the plain onClick listener below, which has no owner
  // and keeps being called.
  button->AddListener(owner, [&] { ++ownerCalls; });
  button->onClick.AddListener([&] { ++plainCalls; });
  button->Press();
  // Destroys only the component; the object that carried it stays. The link must therefore be to
  // the component itself.
  Eng().DestroyImmediate(&owner);
  // The first press turned the panel off, and the second one should reach the listeners again.
  panel->SetActive(true);
  button->Press();
  EXPECT_EQ(ownerCalls, 1);
  EXPECT_EQ(plainCalls, 2);
}

TEST_F(ButtonTest, ButtonThatIsNotInteractableSwallowsTheTap) {
  Load();
  SceneObject& buttonObject = button->GetSceneObject();
  // Sits on the panel above the button and records a tap that the button does not take.
  auto& outer = panel->AddComponent<ClickRecorder>();
  auto& group = panel->AddComponent<engine::CanvasGroup>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  button->onClick.entries.clear();  // keep the panel active

  struct Case {
    const char* name;
    // The third flag belongs to the button's own group and cuts it off from the groups above.
    bool buttonInteractable, groupInteractable, groupIgnoredBelow;
    // Serves two checks: what IsInteractable reports and whether a tap leads to a click.
    bool expectClick;
  };
  // In the last row the panel's group is off, but the button's own group ignores it, so the click
  // goes through. Without that flag the third row applies and the tap is swallowed.
  const Case cases[] = {
      {"interactable", true, true, false, true},
      {"button not interactable", false, true, false, false},
      {"group above not interactable", true, false, false, false},
      {"button's own group ignores the parent group", true, false, true, true},
  };
  auto& ownGroup = buttonObject.AddComponent<engine::CanvasGroup>();
  for (const Case& c : cases) {
    clicks = 0;
    button->SetInteractable(c.buttonInteractable);
    group.SetInteractable(c.groupInteractable);
    // Each pass sets all three flags, so no case depends on the one before it.
    ownGroup.ignoreParentGroups = c.groupIgnoredBelow;
    EXPECT_EQ(button->IsInteractable(), c.expectClick) << c.name;
    Tap({150, 120});
    EXPECT_EQ(clicks, c.expectClick ? 1 : 0) << c.name;
    EXPECT_TRUE(outer.clicks.empty()) << c.name << ": the tap must stop at the button";
  }

  // A disabled button is no handler: the tap travels on to the panel.
  clicks = 0;
  group.SetInteractable(true);
  button->SetInteractable(true);
  // Disabled differs from not interactable: a button that is not interactable still takes the tap
  // and does nothing, while a disabled one lets it pass.
  button->SetEnabled(false);
  Tap({150, 120});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(outer.clicks.size(), 1u);
  button->Press();  // pressing from code respects the enabled flag too
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, AuthoredClickListIsCopiedWithTheButtonAndPointsIntoTheCopy) {
  Load();
  // Copies the panel with its children. The click list refers to the label's text and to the
  // panel, both inside the copied tree, so the references have to be turned to the copies.
  SceneObject& copy = engine::Instantiate(*panel);
  auto* copiedButton =
      copy.GetTransform().Find("Button")->GetSceneObject().GetComponent<engine::Button>();
  auto* copiedLabel =
      copy.GetTransform().Find("Label")->GetSceneObject().GetComponent<engine::Text>();
  // Stops the test here, before the pointer is used.
  ASSERT_NE(copiedButton, nullptr);
  ASSERT_EQ(copiedButton->onClick.entries.size(), 2u);
  copiedButton->Press();
  EXPECT_EQ(copiedLabel->GetText(), "pressed");
  // Together with the checks below, this shows that the press changed the copy alone: the original
  // label still says "idle" and the original panel is still active.
  EXPECT_EQ(label->GetText(), "idle");
  EXPECT_FALSE(copy.IsActiveSelf());
  EXPECT_TRUE(panel->IsActiveSelf());
}

}  // namespace
}  // namespace ui_test
