/*
 * Joins a dialect header to GLSL bodies that carry no version line and so are not complete sources
 * by themselves. Each vertex body hands its outputs to the fragment body of the same pair by name
 * and type, so a varying changed in one must change in the other. Vertex buffers have to follow
 * the fixed attribute locations. Mesh and sky fragments work in linear light and end with the
 * 1/2.2 power; the colour and UI fragments write their colours without that encoding.
 */
#include "frontend/shader_sources.h"

namespace frontend {

// GLSL accepts nothing but white space and comments before the version line, so the header has to
// come first and a body must not bring a version line of its own.
std::string ShaderSource(GlslDialect dialect, const char* body) {
  // ES has no default float precision in fragment shaders and none at all for shadow samplers.
  const char* header = dialect == GlslDialect::Desktop330
                           ? "#version 330 core\n"
                           : "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                             "precision highp sampler2DShadow;\n";
  // The header becomes a std::string first because two plain char pointers cannot be added. `body`
  // must be a terminated string, not null.
  return std::string(header) + body;
}

namespace shaders {

// Colours arrive in linear light; the fragment is lit there and encoded for the 8-bit target
// at the end, so blended effects and the UI drawn later stay in the colours they were authored
// in.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_model;
uniform mat4 u_viewProjection;
uniform mat3 u_normalMatrix;
uniform mat4 u_lightMatrix;
uniform float u_shadowOffset;
out vec3 v_normal;
out vec3 v_world;
out vec4 v_light;
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  v_normal = u_normalMatrix * a_normal;
  v_world = world.xyz;
  // Looked up a little off the surface, so a surface does not shadow itself.
  v_light = u_lightMatrix * vec4(world.xyz + normalize(v_normal) * u_shadowOffset, 1.0);
  gl_Position = u_viewProjection * world;
}
)";

// Acid discards come first, then base colour, light, glow and fog. Emission is added after
// lighting, so shade never darkens it, but before fog, so distance hides it. Noise is sampled at
// world positions: a moving mesh slides through its pattern. Outside the shadow map everything
// counts as sunlit. With u_shadowStrength 0.6 and lookups summing to 2 of 4, Sunlight gives 1 -
// 0.6 * 0.5 = 0.7. u_fog holds the starting distance and one over the fade length: (20, 0.05)
// gives half fog at distance 30 and full fog from 40. u_toSun must have unit length.
const char* const kMeshFragment = R"(
in vec3 v_normal;
in vec3 v_world;
in vec4 v_light;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform float u_mono;
uniform int u_lit;
uniform vec3 u_toSun;
uniform vec3 u_sun;
uniform vec3 u_sky;
uniform vec3 u_ground;
uniform float u_shadowStrength;
uniform int u_shadows;
uniform sampler2DShadow u_shadowMap;
uniform vec3 u_cameraPosition;
uniform vec3 u_fogColor;
uniform vec2 u_fog;
uniform float u_embers;
uniform float u_rough;
uniform float u_ice;
uniform float u_dissolve;
uniform float u_time;
out vec4 o_color;

float Hash(vec3 p) {
  p = fract(p * 0.3183099 + 0.1) * 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

float Noise(vec3 x) {
  vec3 i = floor(x);
  vec3 f = fract(x);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(mix(Hash(i), Hash(i + vec3(1, 0, 0)), f.x),
                 mix(Hash(i + vec3(0, 1, 0)), Hash(i + vec3(1, 1, 0)), f.x), f.y),
             mix(mix(Hash(i + vec3(0, 0, 1)), Hash(i + vec3(1, 0, 1)), f.x),
                 mix(Hash(i + vec3(0, 1, 1)), Hash(i + vec3(1, 1, 1)), f.x), f.y),
             f.z);
}

// Glowing cracks over a smouldering glow that rise and flicker.
vec3 Embers() {
  float n = Noise(v_world * 7.0 + vec3(0.0, -1.5 * u_time, 0.0));
  float flicker = 0.8 + 0.2 * sin(13.0 * u_time + 5.0 * v_world.y);
  float glow = 0.35 + 0.65 * smoothstep(0.45, 0.85, n);
  return vec3(1.0, 0.3, 0.05) * (1.4 * glow * flicker);
}

float Sunlight() {
  if (u_shadows == 0) return 1.0;
  vec3 p = v_light.xyz / v_light.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Four lookups a texel apart diagonally, each of which the map's linear filter already
  // blends from four compared texels: the shadow's edge fades over about three texels instead
  // of stepping along the map's rows and columns.
  vec2 texel = 1.0 / vec2(textureSize(u_shadowMap, 0));
  float lit = texture(u_shadowMap, vec3(p.xy + vec2(-texel.x, -texel.y), p.z)) +
              texture(u_shadowMap, vec3(p.xy + vec2(texel.x, -texel.y), p.z)) +
              texture(u_shadowMap, vec3(p.xy + vec2(-texel.x, texel.y), p.z)) +
              texture(u_shadowMap, vec3(p.xy + vec2(texel.x, texel.y), p.z));
  return 1.0 - u_shadowStrength * (1.0 - 0.25 * lit);
}

void main() {
  // Acid eats holes that grow where the noise is lowest; their edges glow green.
  float acidEdge = 0.0;
  if (u_dissolve > 0.0) {
    float n = Noise(v_world * 6.0 + vec3(0.0, 0.7 * u_time, 0.0));
    if (n < u_dissolve) discard;
    acidEdge = 1.0 - smoothstep(0.0, 0.08, n - u_dissolve);
  }
  vec3 base = u_color.rgb;
  base = mix(base, vec3(dot(base, vec3(0.2126, 0.7152, 0.0722))), u_mono);
  if (u_rough > 0.0) {
    // Grains and cracks: two scales of noise, the fine one deepening the coarse one's pits.
    float grain = Noise(v_world * 9.0) * 0.65 + Noise(v_world * 31.0) * 0.35;
    base *= mix(1.0, 0.55 + 0.9 * grain, u_rough);
  }
  float alpha = u_color.a;
  vec3 frostLight = vec3(0.0);
  if (u_ice > 0.0) {
    // Ice: clear blue where it is thin, frosted white in patches and crystals, and thicker to
    // the eye where it turns away (a rim), so the body inside shows through tinted blue.
    vec3 toEye = normalize(u_cameraPosition - v_world);
    float rim = pow(1.0 - abs(dot(normalize(v_normal), toEye)), 2.0);
    float patches = smoothstep(0.45, 0.75, Noise(v_world * 5.0));
    float crystals = smoothstep(0.7, 0.9, Noise(v_world * 23.0));
    float frost = clamp(max(patches * 0.8, crystals) + rim * 0.6, 0.0, 1.0) * u_ice;
    base = mix(base, vec3(0.92, 0.97, 1.0), frost);
    alpha = mix(alpha, 0.95, frost);
    frostLight = vec3(0.25, 0.35, 0.45) * frost;
  }
  vec3 color = base;
  if (u_lit == 1) {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 ambient = mix(u_ground, u_sky, 0.5 + 0.5 * n.y);
    float facing = max(dot(n, u_toSun), 0.0);
    // Surfaces turning away from the sun fade into their own shade before the shadow map is
    // asked, which hides its self-shadowing stripes near the shade's edge.
    float shade = smoothstep(0.0, 0.25, facing);
    // Only lit faces ask the shadow map: the lookups are the fragment's dearest part.
    float sunlight = shade > 0.0 ? mix(1.0, Sunlight(), shade) : 1.0;
    color = base * (ambient + u_sun * (facing * sunlight));
  }
  // Stone stays grey under any light: a coloured sun or lava glow only tints it a little.
  if (u_rough > 0.0)
    color = mix(color, vec3(dot(color, vec3(0.2126, 0.7152, 0.0722))), 0.75 * u_rough);
  color += u_emission + frostLight + vec3(0.4, 1.6, 0.25) * acidEdge;
  if (u_embers > 0.0) color += u_embers * Embers();
  float fog = clamp((distance(v_world, u_cameraPosition) - u_fog.x) * u_fog.y, 0.0, 1.0);
  color = mix(color, u_fogColor, fog);
  o_color = vec4(pow(max(color, vec3(0.0)), vec3(1.0 / 2.2)), alpha);
}
)";

// One matrix takes model positions straight to the sun's clip space. It has to equal the mesh
// program's u_lightMatrix * u_model, or the depths compared there belong to different places.
// Position keeps location 0, as in the mesh body.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_lightModel;
void main() { gl_Position = u_lightModel * vec4(a_position, 1.0); }
)";

// Depth is written without any shader code, so main stays empty and no colour output is declared.
// The body is still needed: an ES 3.00 program does not link without a fragment shader.
const char* const kShadowFragment = R"(
void main() {}
)";

// One triangle that covers the screen; each pixel finds its view direction through the inverse
// of the camera's view and projection.
const char* const kSkyVertex = R"(
out vec2 v_ndc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  v_ndc = p;
  // On the far plane: drawn after the opaque world, only the pixels nothing covers are shaded.
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The pixel is unprojected onto the near and far planes; after the divide by w their difference is
// the view direction, wherever the camera stands. The branch on dir.y also keeps a negative base
// out of pow. Below the horizon the blend is complete at dir.y = -0.25, and at -0.1 it is 0.4. The
// disc's edge runs between cosines 0.9990 and 0.9996, about 2.6 to 1.6 degrees from the sun, with
// a wide faint halo from the 64th power.
const char* const kSkyFragment = R"(
in vec2 v_ndc;
uniform mat4 u_inverseViewProjection;
uniform vec3 u_skyTop;
uniform vec3 u_horizon;
uniform vec3 u_below;
uniform vec3 u_toSun;
uniform vec3 u_sunDisc;
out vec4 o_color;
void main() {
  vec4 nearPoint = u_inverseViewProjection * vec4(v_ndc, -1.0, 1.0);
  vec4 farPoint = u_inverseViewProjection * vec4(v_ndc, 1.0, 1.0);
  vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
  vec3 color;
  if (dir.y >= 0.0)
    color = mix(u_horizon, u_skyTop, pow(dir.y, 0.6));
  else
    color = mix(u_horizon, u_below, min(1.0, -dir.y * 4.0));
  float toward = max(dot(dir, u_toSun), 0.0);
  color += u_sunDisc * (smoothstep(0.9990, 0.9996, toward) + 0.25 * pow(toward, 64.0));
  o_color = vec4(pow(max(color, vec3(0.0)), vec3(1.0 / 2.2)), 1.0);
}
)";

// Positions are already in world space, so there is no model matrix. The interpolated a_shape
// decides the outline, as the fragment body drops lengths of 1 and more: corners at (±1, ±1) give
// a disc, while x held at 0 and y from -1 to 1 gives a band. Alpha fades over the outer 0.3, so
// length 0.85 keeps half of it.
const char* const kColorVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_shape;
uniform mat4 u_viewProjection;
out vec4 v_color;
out vec2 v_shape;
void main() {
  v_color = a_color;
  v_shape = a_shape;
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// Soft round particles and soft-edged beams with a hot, paler middle.
const char* const kColorFragment = R"(
in vec4 v_color;
in vec2 v_shape;
out vec4 o_color;
void main() {
  float r = length(v_shape);
  if (r >= 1.0) discard;
  float core = 1.0 - r;
  vec3 color = mix(v_color.rgb, vec3(1.0), 0.2 * core * core * core);
  o_color = vec4(color, v_color.a * smoothstep(0.0, 0.3, core));
}
)";

// Screen units run from the bottom-left corner: on a 540 wide screen x = 0 maps to -1, 270 to 0
// and 540 to 1. Clip and softness are flat, taken from a single vertex of each triangle, so its
// three vertices should carry equal values.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_clip;
layout(location = 4) in float a_softness;
uniform vec2 u_screen;
out vec2 v_position;
out vec2 v_uv;
out vec4 v_color;
flat out vec4 v_clip;
flat out float v_softness;
void main() {
  v_position = a_position;
  v_uv = a_uv;
  v_color = a_color;
  v_clip = a_clip;
  v_softness = a_softness;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// v_clip is left, bottom, right, top in screen units, and `inside` is the distance to the nearest
// of these edges, negative outside. With softness 20, a pixel 5 units in keeps a quarter of its
// alpha; softness 0 cuts hard. Mode 1 reads just the red channel, as coverage.
const char* const kUiFragment = R"(
in vec2 v_position;
in vec2 v_uv;
in vec4 v_color;
flat in vec4 v_clip;
flat in float v_softness;
uniform sampler2D u_texture;
uniform int u_mode;  // 0 plain colour, 1 coverage atlas, 2 picture
out vec4 o_color;
void main() {
  vec4 c = v_color;
  if (u_mode == 1) c.a *= texture(u_texture, v_uv).r;
  else if (u_mode == 2) c *= texture(u_texture, v_uv);
  float inside = min(min(v_position.x - v_clip.x, v_clip.z - v_position.x),
                     min(v_position.y - v_clip.y, v_clip.w - v_position.y));
  if (inside < 0.0) discard;
  if (v_softness > 0.0) c.a *= clamp(inside / v_softness, 0.0, 1.0);
  if (c.a <= 0.0) discard;
  o_color = c;
}
)";

}  // namespace shaders
}  // namespace frontend
