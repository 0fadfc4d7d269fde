#pragma once
// What the front-end test scene (tests/frontend/scenes/test_scene.json) must show, checked on a
// picture of it: the red cube where the camera sees it, the yellow label's glyphs, the green line
// and the blue button. Every check looks for a colour the clear colour is not, so a frame where
// nothing was drawn fails all of them.

#include <string>

#include "engine/core/math.h"
#include "frontend/pixel_image.h"

namespace frontend_test {

/// The scene file.
std::string TestScenePath();

/// Where a world point of the scene shows in a picture of it (x from the left, y from the top),
/// through the main camera as the engine has it now.
engine::Vec2 PictureSpot(const engine::Vec3& world, const frontend::PixelImage& picture);

bool IsRed(frontend::Rgba c);
bool IsGreen(frontend::Rgba c);
bool IsBlue(frontend::Rgba c);
bool IsYellow(frontend::Rgba c);

/// Pixels of `picture` inside (x, y, w, h) (from the top-left) for which `test` holds.
int CountPixels(const frontend::PixelImage& picture, int x, int y, int w, int h,
                bool (*test)(frontend::Rgba));

/// Checks the cube, the line, the label and the button (with gtest expectations) and returns
/// whether all of them were there.
bool ExpectTestScene(const frontend::PixelImage& picture, bool cubeShown = true);

}  // namespace frontend_test
