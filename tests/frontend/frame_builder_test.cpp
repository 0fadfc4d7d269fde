// Frame data: what the renderer is given for a scene, built without a display or GL.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/asset_library.h"
#include "engine/camera/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/canvas.h"
#include "frontend/frame_builder.h"
#include "tests/support/engine_test.h"

namespace frontend_test {
namespace {

using frontend::FrameData;
using frontend::MeshDraw;
using frontend::UiTextureKind;

// A camera at z = -10 looking along +Z, meshes in front of it and a canvas of 400 x 800.
constexpr const char* kScene = R"({
  "name": "Frame",
  "objects": [
    {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
     "components": [{"type": "Engine.Camera"}]},
    {"name": "Body",
     "components": [{"type": "Engine.MeshRenderer", "fields": {"shape": "Cube", "materials": [
        {"shader": "Body", "color": [0.2, 0.4, 0.6, 1],
         "floats": {"_Mono": 0.25}, "colors": {"_EmissionColor": [0, 0.5, 0, 1]}}]}}]},
    {"name": "Glass", "transform": {"position": [0, 0, 5]},
     "components": [{"type": "Engine.MeshRenderer", "fields": {"shape": "Sphere", "materials": [
        {"shader": "Standard", "color": [1, 1, 1, 0.5]}]}}]},
    {"name": "Mist", "transform": {"position": [0, 0, 2]},
     "components": [{"type": "Engine.MeshRenderer", "fields": {"shape": "Quad", "materials": [
        {"shader": "Unlit", "color": [1, 1, 1, 0.3]}]}}]},
    {"name": "Hidden", "active": false,
     "components": [{"type": "Engine.MeshRenderer"}]},
    {"name": "Off",
     "components": [{"type": "Engine.MeshRenderer", "enabled": false}]},
    {"name": "Beam",
     "components": [{"type": "Engine.LineRenderer", "fields": {
        "positions": [[-1, 0, 0], [0, 0, 0], [1, 0, 0]], "startWidth": 0.2, "endWidth": 0.6,
        "materials": [{"shader": "Unlit", "color": [0, 1, 0, 0.4]}]}}]},
    {"name": "Sparks",
     "components": [{"type": "Engine.ParticleEffect", "fields": {
        "burstCount": 5, "rateOverTime": 0, "startLifetime": 10, "startSize": 0.5,
        "startColor": [1, 0.5, 0, 1]}}]},
    {"name": "Canvas", "rect": true, "components": [{"type": "Engine.UI.Canvas"}], "children": [
      {"name": "Group", "rect": true,
       "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       "components": [{"type": "Engine.UI.CanvasGroup", "fields": {"alpha": 0.5}}],
       "children": [
         {"name": "Bar", "rect": true,
          "transform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                        "anchoredPosition": [10, 20], "sizeDelta": [200, 30]},
          "components": [{"type": "Engine.UI.Image", "fields": {
             "color": [1, 0, 0, 1], "type": "Filled", "fillMethod": "Horizontal",
             "fillAmount": 0.25}}]},
         {"name": "Label", "rect": true,
          "transform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                        "anchoredPosition": [0, 700], "sizeDelta": [400, 100]},
          "components": [{"type": "Engine.UI.Text", "fields": {
             "text": "Coins 120", "fontSize": 24, "alignment": "MiddleLeft"}}]},
         {"name": "Badge", "rect": true,
          "transform": {"anchorMin": [0, 0], "anchorMax": [0, 0],
                        "anchoredPosition": [300, 300], "sizeDelta": [40, 40],
                        "scale": [2, 2, 1]},
          "components": [{"type": "Engine.UI.Image"}]}
       ]},
      {"name": "List", "rect": true,
       "transform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                     "anchoredPosition": [0, 400], "sizeDelta": [400, 200]},
       "components": [{"type": "Engine.UI.Image"},
                      {"type": "Engine.UI.SoftMask", "fields": {"softness": 15}}],
       "children": [
         {"name": "Row", "rect": true,
          "transform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                        "anchoredPosition": [0, 150], "sizeDelta": [400, 100]},
          "components": [{"type": "Engine.UI.Image", "fields": {"color": [0, 0, 1, 1]}}]},
         {"name": "OtherLayer", "rect": true,
          "components": [{"type": "Engine.UI.Image"},
                         {"type": "Engine.UI.SoftMaskable", "fields": {
                            "visibleLayer1": false, "visibleLayer2": true}}]}
       ]}
    ]}
  ]
})";

// Every test here follows one path: Load puts a scene into the active scene and steps one frame,
// then Build turns the engine's current state into plain frame data to check. The font and sprite
// libraries are declared before the builder because members are initialised in declaration order
// and the builder's constructor takes both.
class FrameBuilderTest : public testing_support::EngineTest {
 protected:
  FrameBuilderTest() : builder(fonts, sprites) {
    // The screen size is static state of Canvas, so it outlives a test. It is saved here and put
    // back in the destructor, or later tests would lay out their canvases at 400 x 800.
    saved = engine::Canvas::ScreenSize();
    engine::Canvas::SetScreenSize({400, 800});
  }
  ~FrameBuilderTest() override { engine::Canvas::SetScreenSize(saved); }

  // Reads the text into the active scene, sizes its cameras and steps one frame. With no argument
  // it loads kScene.
  void Load(const char* text = kScene) {
    Eng().GetSystem<engine::AssetLibrary>().LoadSceneText(text, "frame.json", ActiveScene());
    // The cameras get the same 400 x 800 that Build passes on. A scene without a camera simply
    // skips the loop, as the radial fill test does.
    for (engine::Camera* c : engine::Camera::AllEnabled()) {
      c->pixelWidth = 400;
      c->pixelHeight = 800;
    }
    // The tests build right after loading and step no further, so whatever needs an update to
    // appear has to happen in this one frame.
    Frames(1);
  }
  FrameData Build() { return builder.Build(Eng(), 400, 800); }
  // Finds the first draw whose source object has this name, or nullptr. The result points into
  // `draws`, so it must not outlive that vector. The cast relies on `source` pointing to an
  // engine::Renderer.
  const MeshDraw* DrawOf(const std::vector<MeshDraw>& draws, const std::string& name) {
    for (const MeshDraw& d : draws)
      if (static_cast<const engine::Renderer*>(d.source)->GetSceneObject().GetName() == name)
        return &d;
    return nullptr;
  }
  // The bounding box of the vertices of UI batch `index`.
  engine::Rect BatchBounds(const FrameData& frame, size_t index) {
    // at() throws on a missing batch, so a wrong index fails the test instead of reading past the
    // end.
    const frontend::UiBatch& b = frame.uiBatches.at(index);
    // The limits start inside out so that the first vertex replaces all four. A batch without
    // vertices would come back with a negative width and height.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    // A batch is a range of the vertex array that all batches share, so its indices start at
    // firstVertex and not at 0.
    for (int i = b.firstVertex; i < b.firstVertex + b.vertexCount; ++i) {
      const auto& p = frame.ui[static_cast<size_t>(i)].position;
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }

  frontend::FontLibrary fonts;
  frontend::SpriteLibrary sprites;
  frontend::FrameBuilder builder;
  engine::Vec2 saved;
};

TEST_F(FrameBuilderTest, MeshesCarryTheirMaterialsAndOnlyVisibleRenderersAreDrawn) {
  Load();
  const FrameData frame = Build();
  ASSERT_TRUE(frame.view.hasCamera);
  // Only Body is opaque. Glass and Mist have alphas of 0.5 and 0.3 and go to the transparent list,
  // Hidden is inactive and Off has its renderer disabled.
  ASSERT_EQ(frame.opaque.size(), 1u);
  const MeshDraw& body = frame.opaque[0];
  EXPECT_EQ(static_cast<const engine::Renderer*>(body.source)->GetSceneObject().GetName(), "Body");
  EXPECT_EQ(body.color, (engine::Vec4{0.2f, 0.4f, 0.6f, 1.0f}));
  EXPECT_EQ(body.emission, (engine::Vec3{0, 0.5f, 0}));
  EXPECT_FLOAT_EQ(body.mono, 0.25f);
  EXPECT_EQ(body.shading, frontend::Shading::Lit);
  // Depth is the distance along the view direction: the camera stands at z = -10 and Body at z =
  // 0, which gives 10.
  EXPECT_FLOAT_EQ(body.depth, 10.0f);
  // Six faces of two triangles each.
  EXPECT_EQ(body.mesh->TriangleCount(), 12);

  // Blended meshes come back to front; a Standard material has no "_Mono" to read.
  ASSERT_EQ(frame.transparent.size(), 2u);
  // Glass at z = 5 is 15 from the camera and Mist at z = 2 is 12, so Glass must come first. The
  // list passed here holds just the first draw, so the lookup finds Glass only in that place. The
  // temporary vector lives until the end of this statement, long enough to read the depth.
  EXPECT_EQ(DrawOf({frame.transparent[0]}, "Glass")->depth, 15.0f);
  const MeshDraw* mist = DrawOf(frame.transparent, "Mist");
  ASSERT_NE(mist, nullptr);
  // Comparing addresses checks the position in the list: DrawOf took the frame's own vector by
  // reference, so its result is the element itself.
  EXPECT_EQ(mist, &frame.transparent[1]);
  EXPECT_EQ(mist->shading, frontend::Shading::Unlit);
  EXPECT_EQ(DrawOf(frame.transparent, "Glass")->mono, 0.0f);

  // Turning the body's "_Mono" and hiding the glass shows in the next frame's data.
  auto* renderer = ActiveScene().FindObject("Body")->GetComponent<engine::MeshRenderer>();
  // No frame is stepped between these changes and the next Build, so the builder has to read
  // materials and active flags afresh on each call.
  renderer->GetMaterial()->SetFloat("_Mono", 1.0f);
  ActiveScene().FindObject("Glass")->SetActive(false);
  const FrameData next = Build();
  EXPECT_FLOAT_EQ(next.opaque[0].mono, 1.0f);
  // Only Mist is left once Glass is inactive.
  EXPECT_EQ(next.transparent.size(), 1u);
}

TEST_F(FrameBuilderTest, LinesAreRibbonsOfTheirWidthAndFadingColourFacingTheCamera) {
  Load();
  FrameData frame = Build();
  ASSERT_EQ(frame.lines.size(), 12u);  // two segments, two triangles each
  for (const auto& v : frame.lines) EXPECT_EQ(v.color, (engine::Vec4{0, 1, 0, 0.4f}));
  // The camera looks along +Z at a line along X: the ribbon spreads along Y, its width growing
  // from 0.2 at the start to 0.6 at the end.
  float startSpread = 0, endSpread = 0;
  for (const auto& v : frame.lines) {
    // The line lies in the plane z = 0 and widens along Y only, so no vertex may leave that plane.
    EXPECT_NEAR(v.position.z, 0.0f, 1e-5f);
    // The ends are at x = -1 and x = 1. The 0.99 limits pick their vertices and leave out those of
    // the middle point at x = 0, whose width lies in between.
    if (v.position.x < -0.99f) startSpread = std::max(startSpread, std::abs(v.position.y));
    if (v.position.x > 0.99f) endSpread = std::max(endSpread, std::abs(v.position.y));
  }
  // The line runs along y = 0, so the largest |y| is half the width: 0.1 at the start stands for
  // 0.2, and 0.3 at the end for 0.6.
  EXPECT_NEAR(startSpread * 2, 0.2f, 1e-5f);
  EXPECT_NEAR(endSpread * 2, 0.6f, 1e-5f);

  auto* beam = ActiveScene().FindObject("Beam")->GetComponent<engine::LineRenderer>();
  // The material started with an alpha of 0.4. The rebuilt ribbon must show the new 0.1, again
  // without a frame in between.
  beam->SetColor({0, 1, 0, 0.1f});
  frame = Build();
  EXPECT_FLOAT_EQ(frame.lines[0].color.w, 0.1f);
}

TEST_F(FrameBuilderTest, ParticlesAreQuadsInTheirColour) {
  Load();
  const FrameData frame = Build();
  auto* sparks = ActiveScene().FindObject("Sparks")->GetComponent<engine::ParticleEffect>();
  // The burst gives five particles, the rate of 0 adds none and a lifetime of 10 outlasts the
  // single frame, so the count is exact.
  ASSERT_EQ(sparks->GetParticleCount(), 5);
  // Five quads of two triangles, with no shared vertices: 5 * 6 = 30.
  ASSERT_EQ(frame.particles.size(), 30u);
  EXPECT_EQ(frame.particles[0].color, (engine::Vec4{1, 0.5f, 0, 1}));
}

TEST_F(FrameBuilderTest, UiElementsComeInDrawingOrderWithGroupAlphaFillsTextScaleAndMasks) {
  Load();
  const FrameData frame = Build();
  // Bar, label glyphs, badge, the list's rows (the mask's own image is not drawn).
  ASSERT_GE(frame.uiBatches.size(), 3u);
  // The quarter-filled bar at (10, 20), 200 x 30, at half alpha from its group.
  EXPECT_EQ(frame.uiBatches[0].texture.kind, UiTextureKind::White);
  // Measures the first quad only, from its six vertices. The filled width is the largest x less
  // the bar's left edge at 10; the height of 30 is filled in by hand and not measured.
  const engine::Rect bar = [&] {
    float x1 = 0;
    for (int i = 0; i < 6; ++i) x1 = std::max(x1, frame.ui[static_cast<size_t>(i)].position.x);
    return engine::Rect{frame.ui[0].position.x, frame.ui[0].position.y, x1 - 10, 30};
  }();
  EXPECT_FLOAT_EQ(bar.x, 10.0f);
  // A quarter of 200 is 50, so the quad is cut at x = 60 and not squeezed or drawn whole.
  EXPECT_FLOAT_EQ(bar.width, 50.0f);
  // The image's own alpha of 1 times the group's 0.5.
  EXPECT_EQ(frame.ui[0].color, (engine::Vec4{1, 0, 0, 0.5f}));

  // The label's glyphs: one quad per visible character, inside its box, left-aligned.
  EXPECT_EQ(frame.uiBatches[1].texture.kind, UiTextureKind::Font);
  // For a font texture the id is the pixel size of the atlas, here the label's fontSize.
  EXPECT_EQ(frame.uiBatches[1].texture.id, 24);
  // The space makes no quad, so nine characters give 8 * 6 = 48 vertices.
  EXPECT_EQ(frame.uiBatches[1].vertexCount, 8 * 6);  // "Coins120"
  const engine::Rect text = BatchBounds(frame, 1);
  EXPECT_GE(text.x, 0.0f);
  EXPECT_LT(text.x, 5.0f);
  // UI coordinates grow upwards from the bottom left: the label's box starts at y = 700 and is 100
  // high, so the glyphs must lie between 700 and 800.
  EXPECT_GT(text.y, 700.0f);
  EXPECT_LT(text.y + text.height, 800.0f);
  EXPECT_FLOAT_EQ(frame.ui[static_cast<size_t>(frame.uiBatches[1].firstVertex)].color.w, 0.5f);

  // Everything after the label is plain colour: the badge at twice its size about its pivot.
  const frontend::UiBatch& rest = frame.uiBatches[2];
  EXPECT_EQ(rest.texture.kind, UiTextureKind::White);
  // Neighbouring elements with the same texture share a batch, so the badge and the row, two quads
  // of six vertices, are together although they have different parents and clips.
  ASSERT_EQ(rest.vertexCount, 12);  // badge and the masked row; OtherLayer is hidden
  float bx0 = 1e9f, bx1 = -1e9f;
  // The badge's quad comes first because its parent Group stands before List among the canvas's
  // children.
  for (int i = rest.firstVertex; i < rest.firstVertex + 6; ++i) {
    bx0 = std::min(bx0, frame.ui[static_cast<size_t>(i)].position.x);
    bx1 = std::max(bx1, frame.ui[static_cast<size_t>(i)].position.x);
  }
  // A width of 40 at scale 2 is 80, spread evenly about x = 300: from 260 to 340.
  EXPECT_FLOAT_EQ(bx0, 260.0f);
  EXPECT_FLOAT_EQ(bx1, 340.0f);
  // Skips the six vertices of the badge to reach the row.
  const frontend::UiVertex& row = frame.ui[static_cast<size_t>(rest.firstVertex + 6)];
  // The clip holds the mask's edges as left, bottom, right, top. List starts at (0, 400) and
  // measures 400 x 200, which gives 0, 400, 400, 600. The row spans y = 550 to 650, so it crosses
  // the top edge.
  EXPECT_EQ(row.clip, (engine::Vec4{0, 400, 400, 600}));
  EXPECT_FLOAT_EQ(row.softness, 15.0f);
  // The badge is outside the mask and keeps the clip of a default vertex.
  EXPECT_EQ(frame.ui[static_cast<size_t>(rest.firstVertex)].clip, frontend::UiVertex{}.clip);
}

TEST_F(FrameBuilderTest, WithoutACameraOnlyTheUiIsDrawn) {
  Load();
  // The camera goes after loading, so the scene still has its meshes and line, and their absence
  // from the frame is due to the camera alone.
  ActiveScene().FindObject("Camera")->SetActive(false);
  const FrameData frame = Build();
  EXPECT_FALSE(frame.view.hasCamera);
  EXPECT_TRUE(frame.opaque.empty());
  EXPECT_TRUE(frame.lines.empty());
  EXPECT_FALSE(frame.ui.empty());
}

TEST_F(FrameBuilderTest, RadialFillsCoverTheirShareOfTheTurn) {
  Load(R"({"name": "Radial", "objects": [
    {"name": "Canvas", "rect": true, "components": [{"type": "Engine.UI.Canvas"}], "children": [
      {"name": "Timer", "rect": true,
       "transform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                     "anchoredPosition": [100, 100], "sizeDelta": [100, 100]},
       "components": [{"type": "Engine.UI.Image", "fields": {
          "type": "Filled", "fillMethod": "Radial360", "fillAmount": 0.25}}]}]}]})");
  const FrameData frame = Build();
  ASSERT_FALSE(frame.ui.empty());
  // A quarter turn clockwise from the top covers the upper-right quarter only.
  double area = 0;
  // The vertices form a plain triangle list, three to a triangle with no indices.
  for (size_t i = 0; i + 2 < frame.ui.size(); i += 3) {
    const auto& a = frame.ui[i].position;
    const auto& b = frame.ui[i + 1].position;
    const auto& c = frame.ui[i + 2].position;
    // Half the cross product of two edges is the triangle's area. The absolute value makes the
    // winding direction irrelevant.
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
    for (const auto* p : {&a, &b, &c}) {
      // The image covers 100 to 200 on both axes, so its centre is (150, 150). A vertex left of it
      // or below it would belong to another quarter.
      EXPECT_GE(p->x, 150.0f - 1e-3f);
      EXPECT_GE(p->y, 150.0f - 1e-3f);
    }
  }
  // A quarter of 100 x 100 is 2500. The area shows how much is filled, and the vertex checks above
  // show where.
  EXPECT_NEAR(area, 2500.0, 1.0);
}

}  // namespace
}  // namespace frontend_test
