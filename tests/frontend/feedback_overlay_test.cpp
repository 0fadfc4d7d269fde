// The screen's answers to taps and blows: a ripple where a tap landed (red and crossed out when
// taps are off), a rising "+N" for coins, a red vignette and a shake for a hit on the character,
// a tint in slow motion, each gone after its time, and none of it touching the frame's world.

#include <gtest/gtest.h>

#include <algorithm>

#include "frontend/feedback_overlay.h"

namespace frontend_test {
namespace {

using frontend::FeedbackOverlay;
using frontend::FrameData;

FrameData Screen() {
  FrameData frame;
  frame.width = 540;
  frame.height = 960;
  frame.uiSize = {1080, 1920};
  frame.view.hasCamera = true;
  return frame;
}

int Reddish(const FrameData& frame) {
  return static_cast<int>(std::count_if(frame.ui.begin(), frame.ui.end(), [](const auto& v) {
    return v.color.x > 0.8f && v.color.y < 0.3f && v.color.w > 0.05f;
  }));
}

TEST(FeedbackOverlayTest, RefusedTapsLookDifferentAndEverythingFadesOut) {
  frontend::FontLibrary fonts;
  FeedbackOverlay taken, refused;
  taken.Tap({300, 400}, true, 1.0f);
  refused.Tap({300, 400}, false, 1.0f);
  FrameData a = Screen(), b = Screen();
  taken.Decorate(a, 1.1f, 1.0f, fonts);
  refused.Decorate(b, 1.1f, 1.0f, fonts);
  ASSERT_FALSE(a.ui.empty());
  EXPECT_GT(b.ui.size(), a.ui.size());  // the cross
  EXPECT_EQ(Reddish(a), 0);
  EXPECT_GT(Reddish(b), 0);
  // The ripple is where the finger came down, in canvas units.
  const auto near = std::count_if(a.ui.begin(), a.ui.end(), [](const auto& v) {
    return std::abs(v.position.x - 300) < 120 && std::abs(v.position.y - 400) < 120;
  });
  EXPECT_EQ(near, static_cast<long>(a.ui.size()));
  EXPECT_EQ(taken.Alive(1.1f), 1);
  EXPECT_EQ(taken.Alive(1.0f + FeedbackOverlay::kRippleSeconds), 0);
  FrameData later = Screen();
  taken.Decorate(later, 2.0f, 1.0f, fonts);
  EXPECT_TRUE(later.ui.empty());
}

TEST(FeedbackOverlayTest, CoinsRiseAsTextAndOnlyGainsShow) {
  frontend::FontLibrary fonts;
  FeedbackOverlay overlay;
  overlay.Coins(-100, 0.0f);
  EXPECT_EQ(overlay.Alive(0.1f), 0);
  overlay.Coins(100, 0.0f);
  FrameData early = Screen(), late = Screen();
  overlay.Decorate(early, 0.1f, 1.0f, fonts);
  ASSERT_EQ(early.uiBatches.size(), 1u);
  EXPECT_EQ(early.uiBatches[0].texture.kind, frontend::UiTextureKind::Font);
  // "+100" with its shadow: two quads a glyph.
  EXPECT_EQ(early.ui.size(), 2u * 4u * 6u);
  overlay.Decorate(late, 0.9f, 1.0f, fonts);
  float earlyY = 0, lateY = 0;
  for (const auto& v : early.ui) earlyY += v.position.y;
  for (const auto& v : late.ui) lateY += v.position.y;
  EXPECT_GT(lateY, earlyY);  // it rises
  EXPECT_LT(late.ui.back().color.w, early.ui.back().color.w);
}

TEST(FeedbackOverlayTest, ABlowReddensTheEdgesAndShakesTheViewAndSlowMotionTints) {
  frontend::FontLibrary fonts;
  FeedbackOverlay overlay;
  overlay.PlayerHit(5.0f);
  FrameData hit = Screen();
  overlay.Decorate(hit, 5.05f, 1.0f, fonts);
  EXPECT_GT(Reddish(hit), 0);
  EXPECT_NE(hit.view.view, engine::Mat4{1.0f});
  // The world is left as it was built.
  EXPECT_TRUE(hit.opaque.empty());
  EXPECT_TRUE(hit.particles.empty());

  FrameData calm = Screen();
  overlay.Decorate(calm, 5.01f + FeedbackOverlay::kHitSeconds, 1.0f, fonts);
  EXPECT_TRUE(calm.ui.empty());
  EXPECT_EQ(calm.view.view, engine::Mat4{1.0f});

  FrameData slow = Screen();
  overlay.Decorate(slow, 9.0f, 0.3f, fonts);
  ASSERT_EQ(slow.ui.size(), 6u);  // one screen-covering quad
  EXPECT_GT(slow.ui[0].color.z, slow.ui[0].color.x);
}

TEST(FeedbackOverlayTest, AHitFlashesEveryMeshOfWhatWasHitAndNothingElse) {
  frontend::FontLibrary fonts;
  FeedbackOverlay overlay;
  int enemyHead = 0, enemyBody = 0, wall = 0;
  overlay.Flash({&enemyHead, &enemyBody}, 2.0f);
  auto frameWith = [&] {
    FrameData frame = Screen();
    for (const void* source :
         {static_cast<const void*>(&enemyHead), static_cast<const void*>(&enemyBody),
          static_cast<const void*>(&wall)}) {
      frontend::MeshDraw draw;
      draw.source = source;
      draw.emission = {0.1f, 0.0f, 0.0f};
      frame.opaque.push_back(draw);
    }
    return frame;
  };
  FrameData flashed = frameWith();
  overlay.Decorate(flashed, 2.05f, 1.0f, fonts);
  EXPECT_GT(flashed.opaque[0].emission.y, 0.5f);
  EXPECT_GT(flashed.opaque[1].emission.y, 0.5f);
  EXPECT_EQ(flashed.opaque[2].emission, engine::Vec3(0.1f, 0.0f, 0.0f));
  FrameData after = frameWith();
  overlay.Decorate(after, 2.01f + FeedbackOverlay::kFlashSeconds, 1.0f, fonts);
  EXPECT_EQ(after.opaque[0].emission, engine::Vec3(0.1f, 0.0f, 0.0f));
}

}  // namespace
}  // namespace frontend_test
