// Materials: shader defaults, named properties and ids, authoring, and copies.

#include <gtest/gtest.h>

#include "engine/assets/asset_library.h"
#include "engine/assets/instantiate.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader_library.h"
#include "tests/support/engine_test.h"

namespace render_test {
namespace {

using engine::Color;
using engine::Material;

// Checks materials from three sides: the property values that shaders declare and code sets,
// material lists written in JSON scene text, and the materials that mesh and line renderers hold.
// The plain tests build Material objects directly. The fixture tests need a running engine,
// because they load text into the active scene or create objects there. Values are read back both
// by property name and by id, which lead to the same stored entry.
TEST(MaterialTest, PropertyIdsAreStablePerName) {
  const int mono = Material::PropertyToId("_Mono");
  EXPECT_EQ(Material::PropertyToId("_Mono"), mono);
  EXPECT_NE(Material::PropertyToId("_Color"), mono);
  EXPECT_NE(Material::PropertyToId("_mono"), mono);  // names are exact
  EXPECT_EQ(Material::PropertyName(mono), "_Mono");
  EXPECT_EQ(Material::PropertyName(-5), "");
}

TEST(MaterialTest, ShadersDeclareTheirPropertiesWithDefaults) {
  Material body("Body");
  EXPECT_TRUE(body.HasProperty("_Mono"));
  EXPECT_TRUE(body.HasProperty(Material::PropertyToId("_EmissionColor")));
  EXPECT_FLOAT_EQ(body.GetFloat("_Mono"), 0.0f);
  EXPECT_EQ(body.GetColor("_EmissionColor"), Color::Black());
  EXPECT_EQ(body.GetColor(), Color::White());

  Material standard;
  EXPECT_EQ(standard.GetShader(), "Standard");
  EXPECT_FALSE(standard.HasProperty("_Mono"));
  EXPECT_TRUE(standard.HasProperty("_Color"));
}

TEST(MaterialTest, SettingAnUndeclaredPropertyStoresButDoesNotDeclare) {
  Material m("Unlit");
  const int mono = Material::PropertyToId("_Mono");
  // Storing and declaring are separate. The value 0.7 reads back although HasProperty stays false,
  // so HasProperty cannot be used to find out whether a value has been set.
  m.SetFloat(mono, 0.7f);
  EXPECT_FLOAT_EQ(m.GetFloat(mono), 0.7f);
  EXPECT_FALSE(m.HasProperty(mono));
  m.SetColor("_EmissionColor", {0, 1.875f, 0, 1});
  EXPECT_EQ(m.GetColor("_EmissionColor"), (Color{0, 1.875f, 0, 1}));
  EXPECT_FALSE(m.HasProperty("_EmissionColor"));
  // By id and by name reach the same value.
  m.SetColor(Color{0.5f, 0.5f, 0.5f, 0.25f});
  // SetColor without a property writes "_Color", so the alpha of 0.25 comes back through that id.
  EXPECT_FLOAT_EQ(m.GetColor(Material::PropertyToId("_Color")).a, 0.25f);
}

TEST(MaterialTest, AddedShadersServeNewMaterials) {
  // The two lists give the float defaults and then the colour defaults. A new material reads both
  // without setting anything, and it has no "_Color" because this shader does not list one.
  engine::ShaderLibrary::Add({"Test/Glow", {{"_Glow", 2.0f}}, {{"_Tint", Color::Red()}}});
  Material m("Test/Glow");
  EXPECT_FLOAT_EQ(m.GetFloat("_Glow"), 2.0f);
  EXPECT_EQ(m.GetColor("_Tint"), Color::Red());
  EXPECT_FALSE(m.HasProperty("_Color"));
}

using MaterialContentTest = testing_support::EngineTest;

TEST_F(MaterialContentTest, RenderersAuthorMaterialsAndCopiesGetTheirOwn) {
  // The entries show the accepted forms: an object with shader and values, a bare string, and an
  // object that names no shader. Their order in the text is the order in GetMaterials(). A colour
  // may be an array or hex text: "#00FF00" reads back as {0, 1, 0, 1}, with alpha filled in as 1.
  engine::AssetLibrary::Current().LoadSceneText(R"({"name": "S", "objects": [
    {"name": "Enemy", "components": [{"type": "Engine.MeshRenderer", "fields": {
      "shape": "Sphere", "size": [2, 2, 2],
      "materials": [
        {"name": "Skin", "shader": "Body", "color": [1, 0, 0, 1], "floats": {"_Mono": 0.25},
         "colors": {"_EmissionColor": "#00FF00"}},
        "Standard",
        {"floats": {"_Rim": 3}}]}}]}]})",
                                                "materials.json", ActiveScene());
  auto* r = ActiveScene().FindObject("Enemy")->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->GetMaterialCount(), 3);
  const Material& skin = *r->GetMaterials()[0];
  EXPECT_EQ(skin.GetName(), "Skin");
  EXPECT_EQ(skin.GetShader(), "Body");
  EXPECT_EQ(skin.GetColor(), Color::Red());
  EXPECT_FLOAT_EQ(skin.GetFloat("_Mono"), 0.25f);
  EXPECT_EQ(skin.GetColor("_EmissionColor"), (Color{0, 1, 0, 1}));
  EXPECT_FALSE(r->GetMaterials()[1]->HasProperty("_Mono"));
  EXPECT_TRUE(r->GetMaterials()[2]->HasProperty("_Rim"));
  EXPECT_EQ(r->shape, engine::PrimitiveShape::Sphere);

  // Instantiate takes the component and returns its counterpart on the copy. The materials are
  // separate objects that start with equal values, so writing 1.0 to the copy must leave 0.25 on
  // the source. With shared materials the last check would read 1.0.
  auto& copy = engine::Instantiate(*r);
  ASSERT_EQ(copy.GetMaterialCount(), 3);
  EXPECT_NE(copy.GetMaterial(), r->GetMaterial());
  EXPECT_FLOAT_EQ(copy.GetMaterial()->GetFloat("_Mono"), 0.25f);
  copy.GetMaterial()->SetFloat("_Mono", 1.0f);
  EXPECT_FLOAT_EQ(r->GetMaterial()->GetFloat("_Mono"), 0.25f);
}

TEST_F(MaterialContentTest, BadMaterialsAreReportedWhereTheyAre) {
  try {
    // Three faults are planted: a name that does not resolve, text where a float belongs, and an
    // unknown key. The loader collects them all before it throws, and each path leads down to the
    // list index and field at fault.
    engine::AssetLibrary::Current().LoadSceneText(R"({"name": "S", "objects": [
      {"name": "E", "components": [{"type": "Engine.MeshRenderer", "fields": {
        "materials": ["Nope", {"shader": "Body", "floats": {"_Mono": "high"}, "glow": 1}]}}]}]})",
                                                  "bad.json", ActiveScene());
    FAIL() << "expected a ContentLoadError";
  } catch (const engine::ContentLoadError& e) {
    std::vector<std::string> paths;
    for (const auto& err : e.Errors()) paths.push_back(err.path);
    EXPECT_EQ(paths.size(), 3u);
    EXPECT_NE(paths[0].find("/materials/0"), std::string::npos);
    EXPECT_NE(paths[1].find("/materials/1/floats/_Mono"), std::string::npos);
    EXPECT_NE(paths[2].find("/materials/1/glow"), std::string::npos);
  }
  // A load that fails adds nothing to the scene, not even the object that held the bad component.
  EXPECT_EQ(ActiveScene().FindObject("E"), nullptr);
}

TEST_F(MaterialContentTest, MaterialsDieWithTheirRenderer) {
  auto& r = Create("Thing").AddComponent<engine::MeshRenderer>();
  r.SetMaterial(std::make_shared<Material>("Body"));
  // The handle observes the material without owning it. The test keeps no shared_ptr of its own,
  // so the renderer's hold is what keeps the handle true, and it turns false once the destroyed
  // object is gone after the next frame.
  engine::Ref<Material> handle(r.GetMaterial());
  EXPECT_TRUE(handle);
  Eng().Destroy(&r.GetSceneObject());
  Frames(1);
  EXPECT_FALSE(handle);
}

// ---- line renderer ----------------------------------------------------------------------------

using LineTest = testing_support::EngineTest;

TEST_F(LineTest, PointsWidthAndColour) {
  engine::SceneObject& beam = Create("Beam");
  auto& line = beam.AddComponent<engine::LineRenderer>();
  line.SetPositions({{0, 0, 0}, {0, 0, 10}});
  EXPECT_EQ(line.GetPositionCount(), 2);
  line.SetPosition(1, {0, 1, 10});
  EXPECT_EQ(line.GetPosition(1), (engine::Vec3{0, 1, 10}));
  line.SetWidth(0.05f);
  EXPECT_FLOAT_EQ(line.endWidth, 0.05f);

  // Without a material the colour reads white; setting it adds one.
  EXPECT_EQ(line.GetColor(), Color::White());
  EXPECT_EQ(line.GetMaterial(), nullptr);
  line.SetColor(Color::White().WithAlpha(0.5f));
  ASSERT_NE(line.GetMaterial(), nullptr);
  EXPECT_FLOAT_EQ(line.GetMaterial()->GetColor().a, 0.5f);
  EXPECT_FLOAT_EQ(line.GetColor().a, 0.5f);

  line.SetPositionCount(3);
  EXPECT_EQ(line.GetPosition(2), (engine::Vec3{0, 0, 0}));
  // With three points the valid indices are 0 to 2. Writing at 5 and reading at -1 are reported
  // instead of thrown: each adds one entry to Errors(), which makes the 2 below, and the bad read
  // returns a zero vector.
  line.SetPosition(5, {1, 1, 1});
  EXPECT_EQ(line.GetPosition(-1), (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(Errors().size(), 2u);
}

TEST_F(LineTest, LocalPointsFollowTheObject) {
  engine::SceneObject& beam = Create("Beam");
  beam.GetTransform().SetPosition({5, 0, 0});
  auto& line = beam.AddComponent<engine::LineRenderer>();
  line.SetPositions({{0, 0, 0}, {0, 0, 2}});
  // World space is the default, so the points come back as given although the object stands at x =
  // 5. With useWorldSpace off they pass through the object's transform, and {0, 0, 2} becomes {5,
  // 0, 2}.
  EXPECT_EQ(line.GetWorldPositions()[1], (engine::Vec3{0, 0, 2}));
  line.useWorldSpace = false;
  EXPECT_EQ(line.GetWorldPositions()[1], (engine::Vec3{5, 0, 2}));
}

}  // namespace
}  // namespace render_test
