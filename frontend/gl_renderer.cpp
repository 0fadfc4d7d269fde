/*
 * Draws a finished FrameData with OpenGL. Draw runs the passes in a fixed order: the sun's shadow
 * map, opaque meshes, sky, transparent meshes, ribbons and particles, then the UI straight onto
 * the caller's framebuffer. Mesh buffers and UI textures are uploaded on first use and cached,
 * while baked poses, ribbons, particles and UI vertices are streamed again as they are drawn. The
 * passes share GL state such as depth writes, culling and winding, so a pass that changes it must
 * restore it or leave it to Draw to set again.
 */
#include "frontend/gl_renderer.h"

#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "frontend/gl_api.h"
#include "frontend/gl_render_targets.h"
#include "frontend/shader_sources.h"

namespace frontend {
namespace {

// Puts the dialect's first lines before the body and compiles the result. On failure it deletes
// the shader and throws with the driver's log, so a returned name is a compiled shader.
unsigned Compile(GLenum kind, const char* body) {
  const std::string text = ShaderSource(kContextDialect, body);
  const char* source = text.c_str();
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == 0) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw std::runtime_error(std::string("shader does not compile: ") + log);
  }
  return shader;
}

unsigned Link(const char* vertex, const char* fragment) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Shaders still attached are just marked here; GL frees them with the program. Both paths below
  // therefore have no more than the program to delete.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == 0) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    glDeleteProgram(program);
    throw std::runtime_error(std::string("shaders do not link: ") + log);
  }
  return program;
}

// Interleaved position and normal.
struct MeshVertex {
  // Six floats, 24 bytes: the normal starts at byte 12, the offset GpuMesh gives attribute 1.
  // Changing these fields means changing that layout too.
  float position[3];
  float normal[3];
};

// With a buffer bound, glVertexAttribPointer takes a byte offset into it, passed in the form of a
// pointer.
const void* Offset(std::size_t bytes) {
  return reinterpret_cast<const void*>(bytes);
}

// Authored colours are sRGB; light adds up in linear light.
float ToLinear(float c) {
  // The sRGB curve: a short straight piece near black, then a power. An authored 0.5 becomes about
  // 0.214, while 0 and 1 stay as they are.
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
Vec3 ToLinear(const Vec3& c) {
  return {ToLinear(c.x), ToLinear(c.y), ToLinear(c.z)};
}

void SetVec3(GLint location, const Vec3& v) {
  glUniform3f(location, v.x, v.y, v.z);
}

}  // namespace

// Program names and uniform locations, looked up once in the constructor. GL ignores a write to
// location -1, so a uniform the linked program lacks is skipped silently.
struct GlRenderer::Programs {
  GLuint mesh = 0, shadow = 0, sky = 0, color = 0, ui = 0;
  GLint meshModel = -1, meshViewProjection = -1, meshNormal = -1, meshColor = -1, meshEmission = -1,
        meshMono = -1, meshLit = -1, meshToSun = -1, meshSun = -1, meshSky = -1, meshGround = -1,
        meshShadowStrength = -1, meshShadows = -1, meshShadowMap = -1, meshLightMatrix = -1,
        meshShadowOffset = -1, meshCamera = -1, meshFogColor = -1, meshFog = -1, meshEmbers = -1,
        meshRough = -1, meshIce = -1, meshDissolve = -1, meshTime = -1;
  GLint shadowLightModel = -1;
  GLint skyInverse = -1, skyTop = -1, skyHorizon = -1, skyBelow = -1, skyToSun = -1,
        skySunDisc = -1;
  GLint colorViewProjection = -1;
  GLint uiScreen = -1, uiTexture = -1, uiMode = -1;
};

// One mesh's buffers and the vertex array that describes them. The weak owner lets the cache
// notice that a mesh has died without keeping it alive; the streaming instance never sets it.
struct GlRenderer::GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei indexCount = 0;
  std::weak_ptr<const engine::Mesh> owner;

  GpuMesh() {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ebo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // The vertex array remembers this element buffer binding, but not the GL_ARRAY_BUFFER one.
    // That is why Fill binds the vertex array first and then vbo by hand.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(12));
    glBindVertexArray(0);
  }
  ~GpuMesh() {
    glDeleteBuffers(1, &ebo);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
  }
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  // Replaces the whole contents, so one GpuMesh can hold meshes of different sizes in turn.
  void Fill(const engine::Mesh& mesh, GLenum usage) {
    std::vector<engine::Vec3> normals = mesh.normals;
    // A mesh without one normal per vertex gets computed ones. The work is done on a copy because
    // the mesh is shared and const.
    if (normals.size() != mesh.vertices.size()) {
      engine::Mesh copy = mesh;
      copy.RecalculateNormals();
      normals = copy.normals;
    }
    std::vector<MeshVertex> vertices(mesh.vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
      const engine::Vec3& p = mesh.vertices[i];
      const engine::Vec3& n = normals[i];
      vertices[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}};
    }
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), usage);
    // Goes into ebo through the vertex array bound above. The indices are ints but are drawn as
    // GL_UNSIGNED_INT, which reads the same value as long as they are not negative.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(int)),
                 mesh.triangles.data(), usage);
    glBindVertexArray(0);
    indexCount = static_cast<GLsizei>(mesh.triangles.size());
  }
};

// Needs the GL context current. Throws std::runtime_error when a shader does not compile or link.
GlRenderer::GlRenderer(FontLibrary& fonts, SpriteLibrary& sprites, const RendererSettings& settings)
    : fonts_(fonts),
      sprites_(sprites),
      settings_(settings),
      programs_(std::make_unique<Programs>()) {
  using namespace shaders;
  Programs& p = *programs_;
  p.mesh = Link(kMeshVertex, kMeshFragment);
  p.shadow = Link(kShadowVertex, kShadowFragment);
  p.sky = Link(kSkyVertex, kSkyFragment);
  p.color = Link(kColorVertex, kColorFragment);
  p.ui = Link(kUiVertex, kUiFragment);
  auto mesh = [&](const char* name) { return glGetUniformLocation(p.mesh, name); };
  p.meshModel = mesh("u_model");
  p.meshViewProjection = mesh("u_viewProjection");
  p.meshNormal = mesh("u_normalMatrix");
  p.meshColor = mesh("u_color");
  p.meshEmission = mesh("u_emission");
  p.meshMono = mesh("u_mono");
  p.meshLit = mesh("u_lit");
  p.meshToSun = mesh("u_toSun");
  p.meshSun = mesh("u_sun");
  p.meshSky = mesh("u_sky");
  p.meshGround = mesh("u_ground");
  p.meshShadowStrength = mesh("u_shadowStrength");
  p.meshShadows = mesh("u_shadows");
  p.meshShadowMap = mesh("u_shadowMap");
  p.meshLightMatrix = mesh("u_lightMatrix");
  p.meshShadowOffset = mesh("u_shadowOffset");
  p.meshCamera = mesh("u_cameraPosition");
  p.meshFogColor = mesh("u_fogColor");
  p.meshFog = mesh("u_fog");
  p.meshEmbers = mesh("u_embers");
  p.meshRough = mesh("u_rough");
  p.meshIce = mesh("u_ice");
  p.meshDissolve = mesh("u_dissolve");
  p.meshTime = mesh("u_time");
  p.shadowLightModel = glGetUniformLocation(p.shadow, "u_lightModel");
  auto sky = [&](const char* name) { return glGetUniformLocation(p.sky, name); };
  p.skyInverse = sky("u_inverseViewProjection");
  p.skyTop = sky("u_skyTop");
  p.skyHorizon = sky("u_horizon");
  p.skyBelow = sky("u_below");
  p.skyToSun = sky("u_toSun");
  p.skySunDisc = sky("u_sunDisc");
  // The sky has no vertex data, but a core profile draws nothing without a vertex array bound, so
  // it gets an empty one.
  glGenVertexArrays(1, &skyVao_);
  multisample_ = std::make_unique<MultisampleTarget>(settings_.samples);
  // A size of 0 leaves shadowMap_ null, which Draw and DrawMeshes take as shadows being off.
  if (settings_.shadowMapSize > 0)
    shadowMap_ = std::make_unique<ShadowMap>(settings_.shadowMapSize);
  p.colorViewProjection = glGetUniformLocation(p.color, "u_viewProjection");
  p.uiScreen = glGetUniformLocation(p.ui, "u_screen");
  p.uiTexture = glGetUniformLocation(p.ui, "u_texture");
  p.uiMode = glGetUniformLocation(p.ui, "u_mode");

  stream_ = std::make_unique<GpuMesh>();

  glGenVertexArrays(1, &colorVao_);
  glGenBuffers(1, &colorVbo_);
  glBindVertexArray(colorVao_);
  glBindBuffer(GL_ARRAY_BUFFER, colorVbo_);
  // Attribute numbers here and in the UI layout below must match the inputs of the vertex shaders,
  // and the offsets follow the structs in frame_data.h.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                        Offset(offsetof(ColorVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                        Offset(offsetof(ColorVertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                        Offset(offsetof(ColorVertex, shape)));

  glGenVertexArrays(1, &uiVao_);
  glGenBuffers(1, &uiVbo_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        Offset(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        Offset(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        Offset(offsetof(UiVertex, clip)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        Offset(offsetof(UiVertex, softness)));
  glBindVertexArray(0);
}

// The context must still be current. The caches and render targets are emptied here because their
// destructors call GL as well.
GlRenderer::~GlRenderer() {
  meshes_.clear();
  stream_.reset();
  multisample_.reset();
  shadowMap_.reset();
  glDeleteVertexArrays(1, &skyVao_);
  glDeleteProgram(programs_->shadow);
  glDeleteProgram(programs_->sky);
  for (const auto& [size, texture] : fontTextures_) glDeleteTextures(1, &texture);
  for (const auto& [id, texture] : spriteTextures_) glDeleteTextures(1, &texture);
  glDeleteBuffers(1, &colorVbo_);
  glDeleteVertexArrays(1, &colorVao_);
  glDeleteBuffers(1, &uiVbo_);
  glDeleteVertexArrays(1, &uiVao_);
  glDeleteProgram(programs_->mesh);
  glDeleteProgram(programs_->color);
  glDeleteProgram(programs_->ui);
}

RendererSettings RendererSettings::ForLiveWindow() {
  // Multisampled on every renderer, software ones too: the frame drawn at 1080x1920 with four
  // samples on llvmpipe is measured in bench_frontend (BM_DemoWindowFrame).
  return RendererSettings{};
}

std::string GlRenderer::RendererName() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // glGetString returns null on an error, from which a std::string must not be built.
  return name != nullptr ? name : "";
}

// Returns the buffers to draw from, filling them if needed. Transient meshes share one stream
// buffer, so the result must be drawn before the next transient Upload overwrites it. A cached
// mesh is not uploaded again while it lives, so a mesh whose shape changes has to come in as
// transient.
GlRenderer::GpuMesh& GlRenderer::Upload(const MeshDraw& draw) {
  if (draw.transient) {
    stream_->Fill(*draw.mesh, GL_STREAM_DRAW);
    return *stream_;
  }
  // A first lookup inserts a null slot, which the test below fills.
  auto& slot = meshes_[draw.mesh.get()];
  // An entry whose mesh died belongs to an old mesh at the same address: upload again.
  if (slot == nullptr || slot->owner.expired()) {
    if (slot == nullptr) slot = std::make_unique<GpuMesh>();
    slot->Fill(*draw.mesh, GL_STATIC_DRAW);
    slot->owner = draw.mesh;
  }
  return *slot;
}

// Frees the GPU buffers of meshes that no longer exist. Upload checks for expiry itself, so this
// timing affects memory, not the picture.
void GlRenderer::SweepMeshes() {
  std::erase_if(meshes_, [](const auto& entry) { return entry.second->owner.expired(); });
}

// The sun's view: an orthographic box along the sun's direction around the point the camera
// looks at, moved in whole texels so that shadow edges do not crawl as the camera moves.
Mat4 GlRenderer::ShadowPass(const FrameData& frame) {
  const EnvironmentData& env = frame.environment;
  const ViewData& view = frame.view;
  const float radius = settings_.shadowRadius;
  // Centring the box ahead of the camera spends the map on what is in view rather than on what
  // lies behind.
  const Vec3 focus = view.cameraPosition + view.cameraForward * radius;
  const Vec3 toSun = env.toSun;
  // lookAt needs an up vector that is not parallel to its direction, so a sun almost overhead
  // switches to the z axis.
  const Vec3 up = std::abs(toSun.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
  // Placed at the origin, this view turns but never follows the camera. The texel grid therefore
  // stays fixed in the world, and the camera's movement shows up in center alone.
  Mat4 lightView = glm::lookAtRH(Vec3{0.0f}, -toSun, up);
  Vec4 center = lightView * Vec4{focus, 1.0f};
  // World size of one shadow texel. With a radius of 32 and a map of 1024 it is 0.0625, and a
  // center.x of 10.1 snaps down to 161 texels, 10.0625.
  const float texel = 2.0f * radius / static_cast<float>(shadowMap_->Size());
  center.x = std::floor(center.x / texel) * texel;
  center.y = std::floor(center.y / texel) * texel;
  const float depth = 4.0f * radius;
  // The view looks down negative z, so the focus lies at distance -center.z. Reaching four radii
  // either way also catches casters far toward the sun: radius 32 and center.z -10 give planes at
  // -118 and 138.
  const Mat4 projection = glm::orthoRH_NO(center.x - radius, center.x + radius, center.y - radius,
                                          center.y + radius, -center.z - depth, -center.z + depth);
  const Mat4 light = projection * lightView;

  // Changes the bound framebuffer and the viewport, which Draw sets again afterwards.
  shadowMap_->Begin();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth slightly away from the sun, so that lit surfaces do not speckle
  // themselves with shadow.
  glPolygonOffset(1.5f, 2.0f);
  glUseProgram(programs_->shadow);
  for (const MeshDraw& draw : frame.opaque) {
    // Unlit meshes cast no shadow, and neither do transparent ones, which are not in this list.
    if (draw.shading != Shading::Lit) continue;
    GpuMesh& gpu = Upload(draw);
    const Mat4 lightModel = light * draw.model;
    glUniformMatrix4fv(programs_->shadowLightModel, 1, GL_FALSE, glm::value_ptr(lightModel));
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  return light;
}

void GlRenderer::DrawSky(const FrameData& frame, const Mat4& viewProjection) {
  const EnvironmentData& env = frame.environment;
  const Programs& p = *programs_;
  glUseProgram(p.sky);
  // Lets the shader turn a screen position back into a direction in the world.
  const Mat4 inverse = glm::inverse(viewProjection);
  glUniformMatrix4fv(p.skyInverse, 1, GL_FALSE, glm::value_ptr(inverse));
  SetVec3(p.skyTop, ToLinear(env.skyColor));
  SetVec3(p.skyHorizon, ToLinear(env.horizonColor));
  SetVec3(p.skyBelow, ToLinear(env.groundColor) * env.ambientIntensity);
  SetVec3(p.skyToSun, env.toSun);
  SetVec3(p.skySunDisc, ToLinear(env.sunColor) * env.sunIntensity);
  // Behind everything drawn so far: the sky lies on the far plane, where the cleared depth is.
  glEnable(GL_DEPTH_TEST);
  // The sky's depth equals the cleared depth, so GL_LESS would reject it everywhere. Nearer opaque
  // pixels still hide it.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(skyVao_);
  // One triangle with no attributes, so the shader has to place the corners from the vertex
  // number.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

// Sets the uniforms shared by the frame once, then those of each draw. It serves both the opaque
// and the transparent list; blending, culling and depth writes are the caller's to set.
void GlRenderer::DrawMeshes(const FrameData& frame, const std::vector<MeshDraw>& draws,
                            const Mat4& viewProjection, const Mat4& lightMatrix) {
  if (draws.empty()) return;
  const Programs& p = *programs_;
  const EnvironmentData& env = frame.environment;
  glUseProgram(p.mesh);
  glUniformMatrix4fv(p.meshViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniformMatrix4fv(p.meshLightMatrix, 1, GL_FALSE, glm::value_ptr(lightMatrix));
  SetVec3(p.meshToSun, env.toSun);
  SetVec3(p.meshSun, ToLinear(env.sunColor) * env.sunIntensity);
  // Light from above comes from the whole sky, its pale horizon as much as its top.
  SetVec3(p.meshSky,
          0.5f * (ToLinear(env.skyColor) + ToLinear(env.horizonColor)) * env.ambientIntensity);
  SetVec3(p.meshGround, ToLinear(env.groundColor) * env.ambientIntensity);
  glUniform1f(p.meshShadowStrength, env.shadowStrength);
  glUniform1i(p.meshShadows, shadowMap_ != nullptr ? 1 : 0);
  // The shadow map sits on texture unit 1. Unit 0 is made active again below.
  glUniform1i(p.meshShadowMap, 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap_ != nullptr ? shadowMap_->Texture() : 0);
  glActiveTexture(GL_TEXTURE0);
  if (shadowMap_ != nullptr) {
    const float texel = 2.0f * settings_.shadowRadius / static_cast<float>(shadowMap_->Size());
    // One and a half shadow texels in world units: 0.09375 for a radius of 32 and a map of 1024.
    // It follows the two settings, so a coarser map gets a larger offset.
    glUniform1f(p.meshShadowOffset, 1.5f * texel);
  }
  SetVec3(p.meshCamera, frame.view.cameraPosition);
  SetVec3(p.meshFogColor, ToLinear(env.fogColor));
  const bool fog = env.fogEnd > env.fogStart;
  // Passes the reciprocal of the fog's length, such as 0.02 for fog from 20 to 70. Equal ends, as
  // in the defaults, give 0 instead of dividing by zero.
  glUniform2f(p.meshFog, env.fogStart, fog ? 1.0f / (env.fogEnd - env.fogStart) : 0.0f);
  glUniform1f(p.meshTime, frame.time);
  for (const MeshDraw& draw : draws) {
    GpuMesh& gpu = Upload(draw);
    const glm::mat3 linear(draw.model);
    // A mirrored transform turns the winding; front faces stay the outside.
    glFrontFace(glm::determinant(linear) < 0 ? GL_CCW : GL_CW);
    // The inverse transpose keeps normals perpendicular under uneven scale: where x is stretched
    // by 2, a normal's x is halved.
    const glm::mat3 normal = glm::transpose(glm::inverse(linear));
    glUniformMatrix4fv(p.meshModel, 1, GL_FALSE, glm::value_ptr(draw.model));
    glUniformMatrix3fv(p.meshNormal, 1, GL_FALSE, glm::value_ptr(normal));
    const Vec3 color = ToLinear(Vec3{draw.color});
    // Alpha is coverage, not light, so it skips the sRGB conversion.
    glUniform4f(p.meshColor, color.x, color.y, color.z, draw.color.w);
    SetVec3(p.meshEmission, ToLinear(draw.emission));
    glUniform1f(p.meshMono, draw.mono);
    glUniform1f(p.meshEmbers, draw.embers);
    glUniform1f(p.meshRough, draw.rough);
    glUniform1f(p.meshIce, draw.ice);
    glUniform1f(p.meshDissolve, draw.dissolve);
    glUniform1i(p.meshLit, draw.shading == Shading::Lit ? 1 : 0);
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
  }
  // Puts back the usual winding in case the last mesh was mirrored.
  glFrontFace(GL_CW);
}

// Lines and particles take turns in one buffer: glBufferData gives it new contents for each call,
// and the draw already issued keeps the old ones.
void GlRenderer::DrawColored(const std::vector<ColorVertex>& vertices, const Mat4& viewProjection) {
  if (vertices.empty()) return;
  glUseProgram(programs_->color);
  glUniformMatrix4fv(programs_->colorViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glBindVertexArray(colorVao_);
  glBindBuffer(GL_ARRAY_BUFFER, colorVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ColorVertex)),
               vertices.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
}

// Returns the texture for a batch, creating it on first use and keeping it until the renderer is
// destroyed. The caches go by id alone, so later changes to an atlas or sprite under the same id
// are not uploaded.
unsigned GlRenderer::TextureFor(const UiTexture& texture) {
  if (texture.kind == UiTextureKind::Font) {
    auto it = fontTextures_.find(texture.id);
    if (it != fontTextures_.end()) return it->second;
    const FontAtlas& atlas = fonts_.Atlas(texture.id);
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are packed without padding. At GL's default alignment of 4, a one-byte-per-pixel atlas
    // 5 wide would be read as 8 bytes a row and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.alpha.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    fontTextures_[texture.id] = id;
    return id;
  }
  if (texture.kind == UiTextureKind::Sprite) {
    auto it = spriteTextures_.find(texture.id);
    if (it != spriteTextures_.end()) return it->second;
    const SpritePixels& px = sprites_.Pixels(texture.id);
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, px.width, px.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 px.rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    spriteTextures_[texture.id] = id;
    return id;
  }
  // White batches have no image; DrawUi binds 0 for them and passes mode 0.
  return 0;
}

void GlRenderer::DrawUi(const FrameData& frame) {
  if (frame.ui.empty()) return;
  const Programs& p = *programs_;
  glUseProgram(p.ui);
  // The vertices are in canvas units: a screen of 1080 by 1920 at a canvas scale of 2 is 540 by
  // 960 here. A frame without a canvas size falls back to pixels.
  const bool hasUiSize = frame.uiSize.x > 0 && frame.uiSize.y > 0;
  glUniform2f(p.uiScreen, hasUiSize ? frame.uiSize.x : static_cast<float>(frame.width),
              hasUiSize ? frame.uiSize.y : static_cast<float>(frame.height));
  glUniform1i(p.uiTexture, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.ui.size() * sizeof(UiVertex)),
               frame.ui.data(), GL_STREAM_DRAW);
  // The batches are ranges of the one buffer uploaded above, and drawing them in list order puts
  // later elements on top.
  for (const UiBatch& batch : frame.uiBatches) {
    const int mode = batch.texture.kind == UiTextureKind::White  ? 0
                     : batch.texture.kind == UiTextureKind::Font ? 1
                                                                 : 2;
    glUniform1i(p.uiMode, mode);
    glBindTexture(GL_TEXTURE_2D, TextureFor(batch.texture));
    glDrawArrays(GL_TRIANGLES, batch.firstVertex, batch.vertexCount);
  }
}

void GlRenderer::Draw(const FrameData& frame) {
  GLint target = 0;
  // Remembered before anything else is bound, because the shadow pass and the multisampled buffer
  // both replace the caller's framebuffer.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  const bool world = frame.view.hasCamera;
  const Mat4 viewProjection = frame.view.projection * frame.view.view;
  Mat4 lightMatrix{1.0f};
  if (world && shadowMap_ != nullptr) lightMatrix = ShadowPass(frame);

  // Without a camera there are no world edges to smooth, so the UI's frame skips the extra buffer.
  const bool multisampled = world && multisample_->Begin(frame.width, frame.height);
  if (!multisampled) glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  glViewport(0, 0, frame.width, frame.height);
  glClearColor(frame.clearColor.x, frame.clearColor.y, frame.clearColor.z, frame.clearColor.w);
  // Must come before the clear, which would leave the depth untouched if writes were off.
  glDepthMask(GL_TRUE);
  // The sky fills every pixel the world leaves, so the colour needs no clearing first (on a
  // software renderer a multisampled clear is a sizeable share of the frame).
  const bool skyCovers = world && frame.environment.authored;
  glClear(skyCovers ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (world) {
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    DrawMeshes(frame, frame.opaque, viewProjection, lightMatrix);
    // The sky after the opaque world, so that the ground and what stands on it hide its pixels
    // from its shading; it still fills every sample left, edges' samples included.
    if (frame.environment.authored) DrawSky(frame, viewProjection);
    // DrawSky leaves culling off, and the transparent meshes need it.
    glEnable(GL_CULL_FACE);

    // Blended geometry tests depth but does not write it.
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's opacity is kept: alpha 0.5 over 1 gives 0.5 +
    // 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawMeshes(frame, frame.transparent, viewProjection, lightMatrix);
    // Ribbons and quads are built to face the camera, so their winding is not relied on.
    glDisable(GL_CULL_FACE);
    DrawColored(frame.lines, viewProjection);
    DrawColored(frame.particles, viewProjection);
    glDepthMask(GL_TRUE);
    // Resolving before the UI means the UI is drawn once per pixel on the caller's framebuffer,
    // which Resolve leaves bound.
    if (multisampled) multisample_->Resolve(static_cast<GLuint>(target));
  }

  // The UI has no depth; its drawing order alone decides what covers what.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  DrawUi(frame);
  glBindVertexArray(0);
  glUseProgram(0);

  // Walking the whole cache once in 120 frames is enough, since stale entries cost memory and
  // nothing else.
  if (++frames_ % 120 == 0) SweepMeshes();
}

// Reads from whichever framebuffer is bound, so call it after Draw with the same target bound. GL
// returns the bottom row first, and the flip puts the top row first.
PixelImage GlRenderer::ReadPixels(int width, int height) const {
  PixelImage image(width, height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.Data());
  image.FlipRows();
  return image;
}

}  // namespace frontend
