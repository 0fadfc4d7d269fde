// Render shortcuts: material colours and floats by name, fades that keep the colour, line
// renderer fades, and tweens of a material that goes away with its renderer.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/scene_object.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/render_tweens.h"
#include "engine/tween/tweens.h"
#include "tests/support/engine_test.h"

namespace {

namespace tw = engine::tween;
using engine::Color;
using engine::Material;
using tw::Ease;

class RenderTweensTest : public testing_support::EngineTest {};

TEST_F(RenderTweensTest, ColourPropertyByNameStartsFromItsCurrentValue) {
  Material body("Body");
  body.SetColor("_EmissionColor", {0, 0.5f, 0, 1});
  // Green starts and ends at 0.5, so it must hold still while red and blue move from 0 to 1.
  tw::MaterialColor(body, "_EmissionColor", {1, 0.5f, 1, 1}, 1).SetEase(Ease::Linear);
  // Without a name the tween drives the colour that GetColor() returns. It runs beside the
  // emission tween on the same material, and neither may disturb the other.
  tw::MaterialColor(body, Color::Black(), 0.5f);
  Seconds(0.5);
  const Color emission = body.GetColor("_EmissionColor");
  EXPECT_NEAR(emission.r, 0.5f, 1e-3f);
  EXPECT_NEAR(emission.g, 0.5f, 1e-3f);
  // This tween lasts 0.5 s and has just ended, so its end colour is compared exactly while the
  // emission is still halfway.
  EXPECT_EQ(body.GetColor(), Color::Black());
  Seconds(0.5);
  EXPECT_EQ(body.GetColor("_EmissionColor"), (Color{1, 0.5f, 1, 1}));
}

TEST_F(RenderTweensTest, FloatPropertyByName) {
  Material body("Body");
  tw::MaterialFloat(body, "_Mono", 1, 1.5f).SetEase(Ease::Linear);
  Seconds(0.75);
  // "_Mono" was not set before the tween, so being at 0.5 halfway to 1 shows that it started from
  // 0.
  EXPECT_NEAR(body.GetFloat("_Mono"), 0.5f, 1e-3f);
  Seconds(0.75);
  EXPECT_EQ(body.GetFloat("_Mono"), 1.0f);
}

TEST_F(RenderTweensTest, FadesChangeOnlyTheAlpha) {
  Material unlit("Unlit");
  unlit.SetColor({0.2f, 0.4f, 0.6f, 1});
  tw::MaterialFade(unlit, 0, 1).SetEase(Ease::Linear);
  Seconds(0.5);
  EXPECT_NEAR(unlit.GetColor().a, 0.5f, 1e-3f);
  // Putting the alpha back to 1 lets the other three channels be compared exactly in the middle of
  // the fade.
  EXPECT_EQ(unlit.GetColor().WithAlpha(1), (Color{0.2f, 0.4f, 0.6f, 1}));
}

TEST_F(RenderTweensTest, LineFadeWithInExpo) {
  auto& object = Create("beam");
  auto& line = object.AddComponent<engine::LineRenderer>();
  line.SetColor({1, 0, 0, 1});
  tw::Tween fade = tw::LineFade(line, 0, 0.5f).SetEase(Ease::InExpo);
  Seconds(0.25);
  // InExpo at half time is 0.03125, so the alpha has dropped from 1 by just that much, to 0.96875.
  EXPECT_NEAR(line.GetColor().a, 1.0f - 0.03125f, 1e-3f);  // in-expo is slow at first
  Seconds(0.25);
  // The line is fully transparent but still red: the fade left the other channels alone.
  EXPECT_EQ(line.GetColor(), (Color{1, 0, 0, 0}));
  EXPECT_FALSE(fade.IsActive());
  // The earlier fade has ended, so a new tween can take over the same line and also bring the
  // alpha back to 1.
  tw::LineColor(line, Color::White(), 0.1f);
  Seconds(0.2);
  EXPECT_EQ(line.GetColor(), Color::White());
}

TEST_F(RenderTweensTest, TweenOfAMaterialDiesWithItsRenderer) {
  auto& object = Create("enemy");
  auto& renderer = object.AddComponent<engine::MeshRenderer>();
  // The test keeps no pointer of its own to the material, so its lifetime is left to the renderer.
  renderer.SetMaterial(std::make_shared<Material>("Body"));
  bool completed = false;
  tw::Tween mono = tw::MaterialFloat(*renderer.GetMaterial(), "_Mono", 1, 1).OnComplete([&] {
    completed = true;
  });
  Seconds(0.25);
  Eng().DestroyImmediate(&object);
  // Checked before any further frame: the tween must be dead as soon as DestroyImmediate returns,
  // not at the next update.
  EXPECT_FALSE(mono.IsActive());
  Seconds(1.0);  // would write into the freed material if the tween kept running
  // Being cut off by the loss of its target is not a completion, so the hook stays silent.
  EXPECT_FALSE(completed);
}

}  // namespace
