// Authoring UIs in content files: every UI component reads its fields, and bad values are
// reported where they stand.

#include <gtest/gtest.h>

#include "engine/assets/asset_library.h"
#include "engine/assets/instantiate.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/outline.h"
#include "engine/ui/soft_maskable.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace ui_test {
namespace {

// The tests find these objects by name, so renaming one here makes its lookup throw. Values come
// in several spellings: a colour as a number array or a hex string, enums by name, and padding as
// a nested object. Label leaves out raycastTarget on purpose of showing a default.
constexpr const char* kScene = R"({
  "name": "Authored",
  "objects": [
    {"name": "Canvas", "rect": true,
     "components": [{"type": "Engine.UI.Canvas", "fields": {"sortingOrder": 3}}],
     "children": [
       {"name": "Icon", "rect": true,
        "components": [
          {"type": "Engine.UI.Image", "fields": {
             "sprite": "icons/fire.png", "color": [1, 0.5, 0, 0.25], "raycastTarget": false,
             "type": "Filled", "fillMethod": "Vertical", "fillOrigin": 1, "fillAmount": 0.75,
             "preserveAspect": true}},
          {"type": "Engine.UI.Outline", "enabled": false, "fields": {
             "effectColor": "#00FF00", "effectDistance": [2, -3], "useGraphicAlpha": false}},
          {"type": "Engine.UI.SoftMaskable", "fields": {
             "visibleLayer1": false, "visibleLayer2": true, "visibleLayer3": true,
             "visibleLayer4": false}},
          {"type": "Engine.UI.LayoutElement", "fields": {
             "ignoreLayout": true, "preferredWidth": 40, "preferredHeight": 50}}]},
       {"name": "Label", "rect": true,
        "components": [{"type": "Engine.UI.Text", "fields": {
           "text": "LEVEL 1", "fontSize": 48, "alignment": "LowerRight"}}]},
       {"name": "Row", "rect": true,
        "components": [
          {"type": "Engine.UI.CanvasGroup", "fields": {
             "alpha": 0.5, "interactable": false, "blocksRaycasts": false,
             "ignoreParentGroups": true}},
          {"type": "Engine.UI.HorizontalLayoutGroup", "fields": {
             "padding": {"left": 1, "right": 2, "top": 3, "bottom": 4}, "spacing": 6,
             "childAlignment": "MiddleCenter", "childControlWidth": true,
             "childControlHeight": true, "childForceExpandWidth": true,
             "childForceExpandHeight": true, "reverseArrangement": true}},
          {"type": "Engine.UI.Button", "fields": {"interactable": false, "onClick": []}}]}
     ]}
  ]})";

class UiContentTest : public UiTest {
 protected:
  // Turns a failed load into a list of errors, so an empty list means the text loaded. Only
  // ContentLoadError is caught; another exception leaves the helper and fails the test.
  std::vector<engine::ContentError> Load(const std::string& text) {
    try {
      Eng().GetSystem<engine::AssetLibrary>().LoadSceneText(text, "ui.json", ActiveScene());
    } catch (const engine::ContentLoadError& e) {
      return e.Errors();
    }
    return {};
  }
  // Throws instead of recording a failed expectation, because a reference has no null to return.
  // The message is the object's name, whether the object or just the component was not found.
  template <class T>
  T& Get(const std::string& object) {
    engine::SceneObject* o = ActiveScene().FindObject(object);
    if (o == nullptr || o->GetComponent<T>() == nullptr) throw std::runtime_error(object);
    return *o->GetComponent<T>();
  }
};

TEST_F(UiContentTest, EveryUiComponentReadsItsAuthoredFields) {
  // Stops the test here on a bad load, as each lookup below needs the loaded objects.
  ASSERT_TRUE(Load(kScene).empty());
  EXPECT_EQ(Get<engine::Canvas>("Canvas").sortingOrder, 3);

  auto& image = Get<engine::Image>("Icon");
  EXPECT_EQ(image.sprite.path, "icons/fire.png");
  // One half and one quarter are exact in binary floating point, so comparing without a tolerance
  // works.
  EXPECT_EQ(image.color, (engine::Color{1, 0.5f, 0, 0.25f}));
  EXPECT_FALSE(image.raycastTarget);
  EXPECT_EQ(image.type, engine::ImageType::Filled);
  EXPECT_EQ(image.fillMethod, engine::FillMethod::Vertical);
  EXPECT_EQ(image.fillOrigin, 1);
  EXPECT_FLOAT_EQ(image.fillAmount, 0.75f);
  EXPECT_TRUE(image.preserveAspect);

  auto& outline = Get<engine::Outline>("Icon");
  // In the scene text "enabled" stands beside "fields", not inside it, as it belongs to the
  // component itself. The lookup still finds a disabled component.
  EXPECT_FALSE(outline.IsEnabled());
  // Each hex pair is divided by 255, so FF gives 1; with six digits and no alpha pair, alpha comes
  // out as 1.
  EXPECT_EQ(outline.effectColor, (engine::Color{0, 1, 0, 1}));
  EXPECT_EQ(outline.effectDistance, (engine::Vec2{2, -3}));
  EXPECT_FALSE(outline.useGraphicAlpha);

  auto& mask = Get<engine::SoftMaskable>("Icon");
  // The authored names count from one and the indices from zero: visibleLayer2 is index 1. The
  // array needs an entry for each index below kLayerCount, or the loop reads past its end.
  const bool layers[] = {false, true, true, false};
  for (int i = 0; i < engine::SoftMaskable::kLayerCount; ++i)
    EXPECT_EQ(mask.IsVisibleInLayer(i), layers[i]) << "layer " << i;
  // Index 4 is one past the last layer and must answer false.
  EXPECT_FALSE(mask.IsVisibleInLayer(4));

  auto& element = Get<engine::LayoutElement>("Icon");
  EXPECT_TRUE(element.ignoreLayout);
  EXPECT_FLOAT_EQ(element.preferredWidth, 40);
  EXPECT_FLOAT_EQ(element.preferredHeight, 50);

  auto& label = Get<engine::Text>("Label");
  EXPECT_EQ(label.text, "LEVEL 1");
  EXPECT_EQ(label.fontSize, 48);
  EXPECT_EQ(label.alignment, engine::TextAnchor::LowerRight);
  EXPECT_TRUE(label.raycastTarget);  // the default

  auto& group = Get<engine::CanvasGroup>("Row");
  EXPECT_FLOAT_EQ(group.alpha, 0.5f);
  EXPECT_FALSE(group.interactable);
  EXPECT_FALSE(group.blocksRaycasts);
  EXPECT_TRUE(group.ignoreParentGroups);

  auto& row = Get<engine::HorizontalLayoutGroup>("Row");
  // The order is left, right, top, bottom. Four different numbers make a swapped pair of sides
  // fail.
  EXPECT_EQ(row.padding, (engine::RectOffset{1, 2, 3, 4}));
  EXPECT_FLOAT_EQ(row.spacing, 6);
  EXPECT_EQ(row.childAlignment, engine::TextAnchor::MiddleCenter);
  EXPECT_TRUE(row.childControlWidth && row.childControlHeight && row.childForceExpandWidth &&
              row.childForceExpandHeight && row.reverseArrangement);
  EXPECT_FALSE(Get<engine::Button>("Row").interactable);

  // A copy made through the registry carries the same authored values.
  auto& copy = engine::Instantiate(image);
  EXPECT_EQ(copy.sprite, image.sprite);
  EXPECT_EQ(copy.type, engine::ImageType::Filled);
  EXPECT_FLOAT_EQ(copy.fillAmount, 0.75f);
  // Instantiate was handed only the image, yet the copy's object has a SoftMaskable as well: the
  // components beside the image are copied with it.
  EXPECT_EQ(copy.GetSceneObject().GetComponent<engine::SoftMaskable>()->visibleLayer2, true);
}

TEST_F(UiContentTest, BadUiValuesAreReportedWithTheirPaths) {
  // Each case holds the text placed between the braces of an image's fields, the path expected for
  // the error, and a part of its message. Path indices count from zero, so every case points into
  // the first component of the first object.
  const struct {
    const char* fields;
    const char* path;
    const char* says;
  } cases[] = {
      {R"("sprite": 5)", "/objects/0/components/0/fields/sprite", "a picture file name or null"},
      {R"("type": "Stretched")", "/objects/0/components/0/fields/type", "Stretched"},
      {R"("fillAmount": "full")", "/objects/0/components/0/fields/fillAmount", "a number"},
  };
  for (const auto& c : cases) {
    std::string scene = R"({"objects": [{"rect": true, "components": [)";
    scene += R"({"type": "Engine.UI.Image", "fields": {)";
    // The closing run ends, in order, the fields, the component, the component list, the object,
    // the object list and the scene.
    scene.append(c.fields).append("}}]}]}");
    const auto errors = Load(scene);
    // One bad value must give exactly one error, with no follow-ups. The assertion also guards the
    // errors[0] reads below and ends the test at the first case that breaks it.
    ASSERT_EQ(errors.size(), 1u) << c.fields;
    EXPECT_EQ(errors[0].path, c.path);
    // Searches for a fragment, so the rest of the wording may change without breaking the test.
    EXPECT_NE(errors[0].message.find(c.says), std::string::npos) << errors[0].message;
  }
}

TEST_F(UiContentTest, UiTypesAreRegisteredInTheirModule) {
  const auto& registry = engine::TypeRegistry::Global();
  // Collects just the component types of the module. The check goes one way: each expected name
  // must be present, while further components do not fail it.
  std::vector<std::string> names;
  for (const engine::TypeInfo* t : registry.TypesOf("Engine.UI"))
    if (t->isComponent) names.push_back(t->fullName);
  for (const char* expected :
       {"Engine.UI.Canvas", "Engine.UI.Image", "Engine.UI.Text", "Engine.UI.Button",
        "Engine.UI.CanvasGroup", "Engine.UI.Outline", "Engine.UI.LayoutElement",
        "Engine.UI.HorizontalLayoutGroup", "Engine.UI.SoftMaskable"})
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  // The abstract graphic base is known by name but cannot be authored on its own.
  const engine::TypeInfo* graphic = registry.FindByName("Engine.UI.Graphic");
  ASSERT_NE(graphic, nullptr);
  // An empty factory means the registry has no way to create an instance of this type.
  EXPECT_FALSE(static_cast<bool>(graphic->factory));
}

}  // namespace
}  // namespace ui_test
