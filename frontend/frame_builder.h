#pragma once
// FrameBuilder: reads what the running engine shows this moment and lays it out as FrameData:
//   - the view of the live camera: the output camera of the scene's camera blender, else the
//     main camera, else the first enabled camera;
//   - mesh renderers and skinned meshes (their baked pose) as meshes with their first
//     material's "_Color", "_EmissionColor" (a glow added after lighting) and "_Mono" (a blend
//     toward grey); "Unlit" and "Particle" shaders are not lit; a colour with alpha below 1 is
//     drawn blended, back to front;
//   - line renderers as ribbons facing the camera in their material's colour (alpha included,
//     so fading beams fade), particles as quads facing the camera;
//   - the UI canvases in drawing order: images (colour, sprite, horizontal, vertical and radial
//     fills), outlines, text labels, canvas-group alpha (already in the UI system's colours) and
//     soft masks; a label's glyphs grow with its rectangle transforms' scale.
// Only visible renderers (enabled, on active objects in the loaded scene) are read.

#include "engine/runtime/engine.h"
#include "frontend/font_library.h"
#include "frontend/frame_data.h"
#include "frontend/sprite_library.h"

namespace frontend {

struct FrameOptions {
  /// Adds the engine's development lines (DebugLines) to the line ribbons.
  bool debugLines = false;
};

class FrameBuilder {
 public:
  FrameBuilder(FontLibrary& fonts, SpriteLibrary& sprites) : fonts_(fonts), sprites_(sprites) {}

  /// The frame of `engine` on a screen of `width` x `height` pixels.
  FrameData Build(engine::Engine& engine, int width, int height, const FrameOptions& options = {});

 private:
  FontLibrary& fonts_;
  SpriteLibrary& sprites_;
};

}  // namespace frontend
