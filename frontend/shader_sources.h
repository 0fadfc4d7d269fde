#pragma once
// The renderer's shaders, written once in the common subset of desktop GLSL 3.30 core and GLSL ES
// 3.00 (WebGL 2): ShaderSource puts the dialect's own first lines (the version line, default
// precisions) before a body, and nothing else differs between the two.

#include <string>

namespace frontend {

enum class GlslDialect { Desktop330, Es300 };

/// The complete source of `body` for `dialect`.
std::string ShaderSource(GlslDialect dialect, const char* body);

namespace shaders {
/// Lit and unlit meshes: sun with shadows, ambient from sky and ground, emission, fog.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
/// Depth only, seen from the sun, into the shadow map.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
/// The sky behind everything: a gradient from the horizon to the top and a sun disc.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
/// Vertex-coloured triangles in world space (line ribbons, particle quads).
extern const char* const kColorVertex;
extern const char* const kColorFragment;
/// The UI in screen units: plain colour, coverage atlases, pictures, soft masks.
extern const char* const kUiVertex;
extern const char* const kUiFragment;
}  // namespace shaders

}  // namespace frontend
