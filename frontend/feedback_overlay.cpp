/*
 * Keeps short-lived visual feedback as time-stamped records and paints what is still alive onto a
 * finished frame. The event methods only store what happened and when; Decorate drops expired
 * records, then derives glow, position and opacity from each record's age, so nothing is advanced
 * step by step between frames. It changes mesh emissions and the camera view in place and appends
 * its shapes after the UI already there. Ages are plain differences, so `now` must come from one
 * clock in all calls.
 */
#include "frontend/feedback_overlay.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/ui/text_anchor.h"

namespace frontend {
namespace {

// Appends triangles to the frame's UI in one batch of `texture`.
void Push(FrameData& frame, const UiTexture& texture, const std::vector<UiVertex>& vertices) {
  if (vertices.empty()) return;
  // Only the last batch may grow, because a batch is one contiguous vertex range. The start index
  // is taken before the vertices go in: with 12 present, a new batch starts at 12.
  if (frame.uiBatches.empty() || !(frame.uiBatches.back().texture == texture))
    frame.uiBatches.push_back({texture, static_cast<int>(frame.ui.size()), 0});
  frame.uiBatches.back().vertexCount += static_cast<int>(vertices.size());
  frame.ui.insert(frame.ui.end(), vertices.begin(), vertices.end());
}

UiVertex V(Vec2 p, Vec4 color, Vec2 uv = {0.5f, 0.5f}) {
  UiVertex v;
  v.position = p;
  v.uv = uv;
  v.color = color;
  return v;
}

void Quad(std::vector<UiVertex>& out, Vec2 a, Vec2 b, Vec2 c, Vec2 d, Vec4 ca, Vec4 cb, Vec4 cc,
          Vec4 cd) {
  out.insert(out.end(), {V(a, ca), V(b, cb), V(c, cc), V(a, ca), V(c, cc), V(d, cd)});
}

void Ring(std::vector<UiVertex>& out, Vec2 center, float inner, float outer, Vec4 color) {
  // Each segment spans 9 degrees, and the last ends at the full turn where the first began, which
  // closes the ring.
  constexpr int kSegments = 40;
  for (int i = 0; i < kSegments; ++i) {
    const float a0 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kSegments;
    const float a1 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i + 1) / kSegments;
    const Vec2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
    Quad(out, center + d0 * inner, center + d0 * outer, center + d1 * outer, center + d1 * inner,
         color, color, color, color);
  }
}

// A bar of `length` and `width` through `center` at `angle` radians.
void Bar(std::vector<UiVertex>& out, Vec2 center, float length, float width, float angle,
         Vec4 color) {
  const Vec2 along = Vec2{std::cos(angle), std::sin(angle)} * (0.5f * length);
  const Vec2 across = Vec2{-std::sin(angle), std::cos(angle)} * (0.5f * width);
  Quad(out, center - along - across, center + along - across, center + along + across,
       center - along + across, color, color, color, color);
}

}  // namespace

void FeedbackOverlay::Tap(Vec2 point, bool taken, float now) {
  ripples_.push_back({point, taken, now});
}

void FeedbackOverlay::Coins(int change, float now) {
  // Spending and zero changes leave no label.
  if (change > 0) labels_.push_back({"+" + std::to_string(change), now});
}

void FeedbackOverlay::PlayerHit(float now) {
  // One time stamp is enough: a second blow restarts the fade instead of adding to it.
  hitAt_ = now;
}

void FeedbackOverlay::Flash(std::vector<const void*> sources, float now) {
  if (!sources.empty()) flashes_.push_back({std::move(sources), now});
}

int FeedbackOverlay::Alive(float now) const {
  int n = 0;
  // These limits match the ones Decorate erases by, so a record that has expired but is not yet
  // erased is not counted.
  for (const Ripple& r : ripples_) n += now - r.at < kRippleSeconds ? 1 : 0;
  for (const Label& l : labels_) n += now - l.at < kCoinsSeconds ? 1 : 0;
  for (const Flashed& f : flashes_) n += now - f.at < kFlashSeconds ? 1 : 0;
  return n + (now - hitAt_ < kHitSeconds ? 1 : 0);
}

void FeedbackOverlay::Decorate(FrameData& frame, float now, float timeScale, FontLibrary& fonts) {
  std::erase_if(ripples_, [now](const Ripple& r) { return now - r.at >= kRippleSeconds; });
  std::erase_if(labels_, [now](const Label& l) { return now - l.at >= kCoinsSeconds; });
  std::erase_if(flashes_, [now](const Flashed& f) { return now - f.at >= kFlashSeconds; });
  for (const Flashed& f : flashes_) {
    const float fade = 1.0f - (now - f.at) / kFlashSeconds;
    const Vec3 glow = Vec3{1.0f, 0.92f, 0.75f} * (0.9f * fade);
    // Source pointers are only compared here, not followed. Two live flashes on the same mesh add
    // up.
    for (std::vector<MeshDraw>* list : {&frame.opaque, &frame.transparent})
      for (MeshDraw& draw : *list)
        if (std::find(f.sources.begin(), f.sources.end(), draw.source) != f.sources.end())
          draw.emission += glow;
  }
  // Without a canvas size the pixel size stands in, which also makes pixelsPerUnit 1 below.
  const Vec2 size = frame.uiSize.x > 0
                        ? frame.uiSize
                        : Vec2{static_cast<float>(frame.width), static_cast<float>(frame.height)};
  std::vector<UiVertex> plain;

  // Slow motion: a cool wash over the whole screen.
  if (timeScale < 0.99f) {
    const Vec4 tint{0.35f, 0.6f, 1.0f, 0.14f};
    Quad(plain, {0, 0}, {size.x, 0}, size, {0, size.y}, tint, tint, tint, tint);
  }

  // A blow: red at the screen's edges, fading in toward the middle and over time; the view
  // shakes along with it.
  const float sinceHit = now - hitAt_;
  if (sinceHit >= 0 && sinceHit < kHitSeconds) {
    const float fade = 1.0f - sinceHit / kHitSeconds;
    const Vec4 edge{0.85f, 0.05f, 0.02f, 0.6f * fade}, clear{0.85f, 0.05f, 0.02f, 0.0f};
    const float band = 0.18f * std::min(size.x, size.y);
    const Vec2 o0{0, 0}, o1{size.x, 0}, o2 = size, o3{0, size.y};
    const Vec2 i0{band, band}, i1{size.x - band, band}, i2{size.x - band, size.y - band},
        i3{band, size.y - band};
    // Neighbouring trapezoids share the slanted edge between an outer and an inner corner, so the
    // red is not doubled in the corners.
    Quad(plain, o0, o1, i1, i0, edge, edge, clear, clear);
    Quad(plain, o1, o2, i2, i1, edge, edge, clear, clear);
    Quad(plain, o2, o3, i3, i2, edge, edge, clear, clear);
    Quad(plain, o3, o0, i0, i3, edge, edge, clear, clear);
    if (frame.view.hasCamera) {
      // Squaring the fade calms the shake before the red is gone: at 0.3 s the fade is 0.5, so the
      // edge opacity is 0.3 but the shake amount 0.0175. Multiplying from the left shifts in view
      // space, and the zero z keeps the draws' view depths as they were.
      const float amount = 0.07f * fade * fade;
      const Vec3 shake{amount * std::sin(97.0f * now), amount * std::sin(71.0f * now + 1.3f), 0};
      frame.view.view = glm::translate(Mat4{1.0f}, shake) * frame.view.view;
    }
  }

  // Ripples: a growing ring that fades; a refused tap is red and crossed out.
  for (const Ripple& r : ripples_) {
    // Halfway, at 0.175 s, t is 0.5, the radius 69 and the opacity 0.4.
    const float t = (now - r.at) / kRippleSeconds;
    const float radius = 24.0f + 90.0f * t;
    const float alpha = 0.8f * (1.0f - t);
    const Vec4 color = r.taken ? Vec4{1.0f, 1.0f, 1.0f, alpha} : Vec4{1.0f, 0.2f, 0.15f, alpha};
    Ring(plain, r.point, radius - 7.0f, radius, color);
    if (!r.taken) {
      Bar(plain, r.point, 56.0f, 9.0f, 0.25f * std::numbers::pi_v<float>, color);
      Bar(plain, r.point, 56.0f, 9.0f, -0.25f * std::numbers::pi_v<float>, color);
    }
  }
  Push(frame, UiTexture{}, plain);

  // Coins coming in: "+N" rising from the middle of the screen.
  const float pixelsPerUnit = size.x > 0 ? static_cast<float>(frame.width) / size.x : 1.0f;
  for (const Label& l : labels_) {
    const float t = (now - l.at) / kCoinsSeconds;
    // Layout works in pixels, so sizes go in multiplied by pixelsPerUnit and come back divided by
    // it; at 2 pixels per unit the label asks for 180 pixel glyphs.
    const int pixels = FontLibrary::ClampSize(static_cast<int>(std::lround(90.0f * pixelsPerUnit)));
    const engine::Rect box{0, (0.55f + 0.15f * t) * size.y * pixelsPerUnit, size.x * pixelsPerUnit,
                           120.0f * pixelsPerUnit};
    std::vector<GlyphQuad> glyphs =
        fonts.Layout(l.text, pixels, box, engine::TextAnchor::MiddleCenter);
    std::vector<UiVertex> text;
    // Opaque for the first 70% of its life, then a linear fade: at t = 0.85 the opacity is 0.5.
    const float alpha = t < 0.7f ? 1.0f : 1.0f - (t - 0.7f) / 0.3f;
    // The whole shadow is written before any gold, so no letter's shadow lands on its neighbour.
    for (int pass = 0; pass < 2; ++pass) {
      // A dark shadow under the gold.
      const Vec4 color = pass == 0 ? Vec4{0, 0, 0, 0.6f * alpha} : Vec4{1.0f, 0.85f, 0.2f, alpha};
      const Vec2 shift = pass == 0 ? Vec2{3, -3} : Vec2{0, 0};
      for (const GlyphQuad& g : glyphs) {
        const engine::Rect r{g.rect.x / pixelsPerUnit + shift.x, g.rect.y / pixelsPerUnit + shift.y,
                             g.rect.width / pixelsPerUnit, g.rect.height / pixelsPerUnit};
        const Vec2 bl{r.x, r.y}, br{r.x + r.width, r.y}, tr{r.x + r.width, r.y + r.height},
            tl{r.x, r.y + r.height};
        // Screen y goes up while uv0 is the glyph's top-left, so the bottom corners take uv1.y.
        text.insert(text.end(),
                    {V(bl, color, {g.uv0.x, g.uv1.y}), V(br, color, {g.uv1.x, g.uv1.y}),
                     V(tr, color, {g.uv1.x, g.uv0.y}), V(bl, color, {g.uv0.x, g.uv1.y}),
                     V(tr, color, {g.uv1.x, g.uv0.y}), V(tl, color, {g.uv0.x, g.uv0.y})});
      }
    }
    // The batch must name the same pixel size Layout was given, as the coordinates belong to that
    // size's atlas.
    Push(frame, UiTexture{UiTextureKind::Font, pixels}, text);
  }
}

}  // namespace frontend
