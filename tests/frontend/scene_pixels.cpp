#include "tests/frontend/scene_pixels.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "tests/support/engine_test.h"

namespace frontend_test {

using frontend::Rgba;

std::string TestScenePath() {
  return testing_support::SourceDir() + "/tests/frontend/scenes/test_scene.json";
}

engine::Vec2 PictureSpot(const engine::Vec3& world, const frontend::PixelImage& picture) {
  const engine::Camera* camera = engine::Camera::Main();
  if (camera == nullptr) return {-1, -1};
  const engine::Vec3 s = camera->WorldToScreenPoint(world);
  return {s.x, static_cast<float>(picture.Height()) - s.y};
}

bool IsRed(Rgba c) {
  return c.r > 100 && c.g < 60 && c.b < 60;
}
bool IsGreen(Rgba c) {
  return c.g > 150 && c.r < 90 && c.b < 110;
}
bool IsBlue(Rgba c) {
  return c.b > 180 && c.r < 90 && c.g < 140;
}
bool IsYellow(Rgba c) {
  return c.r > 170 && c.g > 170 && c.b < 120;
}

int CountPixels(const frontend::PixelImage& picture, int x, int y, int w, int h,
                bool (*test)(Rgba)) {
  int n = 0;
  for (int py = y; py < y + h; ++py)
    for (int px = x; px < x + w; ++px)
      if (px >= 0 && py >= 0 && px < picture.Width() && py < picture.Height() &&
          test(picture.At(px, py)))
        ++n;
  return n;
}

bool ExpectTestScene(const frontend::PixelImage& picture, bool cubeShown) {
  const int before = ::testing::Test::HasFailure() ? 1 : 0;
  const engine::Vec2 cube = PictureSpot({0, 0.4f, 0}, picture);
  const int red =
      CountPixels(picture, static_cast<int>(cube.x) - 3, static_cast<int>(cube.y) - 3, 7, 7, IsRed);
  if (cubeShown)
    EXPECT_EQ(red, 49) << "the cube's colour where it stands";
  else
    EXPECT_EQ(red, 0) << "the cube was hidden";
  const engine::Vec2 line = PictureSpot({0.5f, -1.6f, 0}, picture);
  EXPECT_GE(CountPixels(picture, static_cast<int>(line.x) - 2, static_cast<int>(line.y) - 1, 5, 3,
                        IsGreen),
            12)
      << "the line renderer";
  // The label fills the top 70 pixels; "SIGHTLINE" at 40 pixels has a few hundred lit pixels.
  const int yellow = CountPixels(picture, 0, 0, picture.Width(), 70, IsYellow);
  EXPECT_GT(yellow, 300) << "the label's glyphs";
  EXPECT_LT(yellow, picture.Width() * 70 / 2) << "glyphs, not a filled box";
  EXPECT_EQ(CountPixels(picture, 15, picture.Height() - 45, 50, 30, IsBlue), 1500)
      << "the button image";
  return before == 0 && !::testing::Test::HasFailure();
}

}  // namespace frontend_test

namespace {

// Mesa unloads its driver when the last context goes, so the leak checker of the sanitizer
// build would find the driver's lasting allocations in an unknown module, which no suppression
// can name. Loading the driver once for good keeps them attributed to it (tests/frontend/
// lsan.supp names it).
const bool kDriverKept = [] {
  for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                           "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
    dlopen(path, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
  return true;
}();

}  // namespace
