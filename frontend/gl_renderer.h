#pragma once
// GlRenderer: draws FrameData with OpenGL 3.3 core into the bound framebuffer. The world goes
// into a multisampled buffer (smooth edges) that is resolved into the target: the scene's sky
// gradient behind everything, opaque meshes lit in linear light by the sun (with the shadows of
// opaque meshes from a shadow map fitted around what the camera looks at) and an ambient light
// from sky and ground (unlit shaders skip both), emission added, distance fog, the result encoded
// for the 8-bit target; then transparent meshes back to front, line ribbons and particles blended
// over them. The UI follows in screen pixels on top (font atlases as coverage, sprites as
// pictures, soft masks as a fade inside a rectangle).
//
// Meshes that live on (primitives, meshes set by code) are uploaded once and kept while their
// Mesh object lives; baked poses are streamed each frame. Needs a current GL 3.3 context for its
// whole life, from construction to destruction.

#include <memory>
#include <string>
#include <unordered_map>

#include "frontend/font_library.h"
#include "frontend/frame_data.h"
#include "frontend/pixel_image.h"
#include "frontend/sprite_library.h"

namespace frontend {

class MultisampleTarget;
class ShadowMap;

struct RendererSettings {
  /// What a live window draws with on the current context: the defaults, multisampled on a
  /// software renderer too (the world goes into the multisampled target, which is resolved
  /// into the window's framebuffer before the UI is drawn over it).
  static RendererSettings ForLiveWindow();

  /// Samples per pixel of the world (capped at what the implementation offers; 0 or 1: none).
  int samples = 4;
  /// Texels along a side of the shadow map; 0 draws no shadows.
  int shadowMapSize = 2048;
  /// Half the width of the square around the camera's focus that casts and takes shadows.
  float shadowRadius = 30.0f;
};

class GlRenderer {
 public:
  /// Compiles the shaders; throws std::runtime_error with the compiler's log when it cannot.
  GlRenderer(FontLibrary& fonts, SpriteLibrary& sprites, const RendererSettings& settings = {});
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  /// Draws `frame` into the bound framebuffer, which is `frame.width` x `frame.height` pixels.
  void Draw(const FrameData& frame);
  /// The bound framebuffer's pixels (rows from the top). Waits for drawing to finish.
  PixelImage ReadPixels(int width, int height) const;

  /// Meshes kept on the GPU now.
  int CachedMeshCount() const { return static_cast<int>(meshes_.size()); }
  /// The GL implementation ("llvmpipe (LLVM 15.0.6, 256 bits)" on Mesa's software renderer).
  static std::string RendererName();

 private:
  struct GpuMesh;
  struct Programs;

  GpuMesh& Upload(const MeshDraw& draw);
  Mat4 ShadowPass(const FrameData& frame);
  void DrawSky(const FrameData& frame, const Mat4& viewProjection);
  void DrawMeshes(const FrameData& frame, const std::vector<MeshDraw>& draws,
                  const Mat4& viewProjection, const Mat4& lightMatrix);
  void DrawColored(const std::vector<ColorVertex>& vertices, const Mat4& viewProjection);
  void DrawUi(const FrameData& frame);
  unsigned TextureFor(const UiTexture& texture);
  void SweepMeshes();

  FontLibrary& fonts_;
  SpriteLibrary& sprites_;
  RendererSettings settings_;
  std::unique_ptr<Programs> programs_;
  std::unique_ptr<MultisampleTarget> multisample_;
  std::unique_ptr<ShadowMap> shadowMap_;
  unsigned skyVao_ = 0;
  std::unordered_map<const engine::Mesh*, std::unique_ptr<GpuMesh>> meshes_;
  std::unique_ptr<GpuMesh> stream_;
  unsigned colorVao_ = 0, colorVbo_ = 0;
  unsigned uiVao_ = 0, uiVbo_ = 0;
  std::unordered_map<int, unsigned> fontTextures_;
  std::unordered_map<int, unsigned> spriteTextures_;
  int frames_ = 0;
};

}  // namespace frontend
