#pragma once
// FrameData: everything one frame draws, read from the engine's render data, UI and cameras and
// laid out for the GPU, but holding no GPU object: tests and tools can inspect it without a
// display. FrameBuilder makes it; GlRenderer draws it.

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace frontend {

using engine::Mat4;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

/// How a mesh's surface is shaded.
enum class Shading { Lit, Unlit };

/// One mesh to draw with one material.
struct MeshDraw {
  std::shared_ptr<const engine::Mesh> mesh;
  /// The mesh is new this frame (a baked skinned pose): streamed, never cached on the GPU.
  bool transient = false;
  Mat4 model{1.0f};
  /// The material's "_Color".
  Vec4 color{1.0f};
  /// The material's "_EmissionColor" (black when it declares none): added after lighting.
  Vec3 emission{0.0f};
  /// The material's "_Mono": 0 keeps the colour, 1 turns it grey.
  float mono = 0.0f;
  /// How much of a "Body" surface glows with embers, 0..1: a body burnt black glows orange and
  /// flickers instead of turning into a black silhouette.
  float embers = 0.0f;
  /// How far a "Body" surface has dissolved in acid, 0..1: glowing green and eaten through in
  /// growing holes with bright edges.
  float dissolve = 0.0f;
  /// 1 for "Rock" surfaces: lit, with a rough, mottled face of light and dark grains.
  float rough = 0.0f;
  /// 1 for "Ice" surfaces: translucent blue, frosted white in patches and toward the rim.
  float ice = 0.0f;
  Shading shading = Shading::Lit;
  /// Distance in front of the camera (for drawing transparent meshes back to front).
  float depth = 0.0f;
  /// The renderer the draw comes from (for tests and the development overlay).
  const void* source = nullptr;
};

/// A vertex of unlit coloured geometry (line ribbons, particle quads).
struct ColorVertex {
  Vec3 position{0.0f};
  Vec4 color{1.0f};
  /// Where the vertex lies on its shape, -1..1 from its middle (across a ribbon, over a particle
  /// quad's corners): shapes fade out toward their edges and glow in their middle.
  Vec2 shape{0.0f};
};

/// Which texture a UI batch samples.
enum class UiTextureKind { White, Font, Sprite };

struct UiTexture {
  UiTextureKind kind = UiTextureKind::White;
  /// Font pixel size or sprite id.
  int id = 0;
  bool operator==(const UiTexture&) const = default;
};

/// A UI vertex in screen pixels (origin bottom-left).
struct UiVertex {
  Vec2 position{0.0f};
  Vec2 uv{0.0f};
  Vec4 color{1.0f};
  /// The soft-mask rectangle (x0, y0, x1, y1); an unmasked vertex has a huge one.
  Vec4 clip{-1e9f, -1e9f, 1e9f, 1e9f};
  /// Fade width inside the mask's edges, in pixels.
  float softness = 0.0f;
};

/// A run of UI triangles that share a texture, in drawing order.
struct UiBatch {
  UiTexture texture;
  int firstVertex = 0;
  int vertexCount = 0;
};

/// The scene's light and air, in authored (sRGB) colours; see engine::Environment.
struct EnvironmentData {
  /// False: the scene has no environment; the clear colour shows behind everything, the sun
  /// keeps its default, and there is no fog.
  bool authored = false;
  Vec3 toSun = glm::normalize(Vec3{-0.35f, 1.0f, -0.55f});
  Vec3 sunColor{1.0f, 0.96f, 0.88f};
  float sunIntensity = 1.0f;
  Vec3 skyColor{0.62f, 0.66f, 0.72f};
  Vec3 groundColor{0.36f, 0.34f, 0.32f};
  float ambientIntensity = 0.55f;
  Vec3 horizonColor{0.78f, 0.85f, 0.92f};
  float shadowStrength = 0.7f;
  Vec3 fogColor{0.78f, 0.85f, 0.92f};
  float fogStart = 0.0f;
  float fogEnd = 0.0f;
};

struct ViewData {
  bool hasCamera = false;
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Vec3 cameraPosition{0.0f};
  Vec3 cameraRight{1, 0, 0};
  Vec3 cameraUp{0, 1, 0};
  Vec3 cameraForward{0, 0, 1};
};

struct FrameData {
  /// The screen in pixels.
  int width = 0;
  int height = 0;
  /// The screen in canvas units, which the UI vertices are in (the pixels divided by the
  /// canvas scale factor; the same as the pixels without a CanvasScaler).
  Vec2 uiSize{0, 0};
  Vec4 clearColor{0.16f, 0.18f, 0.22f, 1.0f};
  /// Game seconds (real time of the engine's clock): what flickering surfaces move with.
  float time = 0.0f;
  ViewData view;
  EnvironmentData environment;
  std::vector<MeshDraw> opaque;
  /// Back to front.
  std::vector<MeshDraw> transparent;
  /// Triangles of line ribbons facing the camera, in world space.
  std::vector<ColorVertex> lines;
  /// Triangles of particle quads facing the camera, in world space.
  std::vector<ColorVertex> particles;
  /// Triangles of the UI, in drawing order, grouped by texture.
  std::vector<UiVertex> ui;
  std::vector<UiBatch> uiBatches;
};

}  // namespace frontend
