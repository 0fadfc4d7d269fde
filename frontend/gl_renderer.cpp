#include "frontend/gl_renderer.h"

#include <cstddef>
#include <stdexcept>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "frontend/gl_api.h"

namespace frontend {
namespace {

const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_model;
uniform mat4 u_viewProjection;
uniform mat3 u_normalMatrix;
out vec3 v_normal;
void main() {
  v_normal = u_normalMatrix * a_normal;
  gl_Position = u_viewProjection * u_model * vec4(a_position, 1.0);
}
)";

const char* const kMeshFragment = R"(#version 330 core
in vec3 v_normal;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform float u_mono;
uniform int u_lit;
uniform vec3 u_toLight;
out vec4 o_color;
void main() {
  vec3 base = u_color.rgb;
  base = mix(base, vec3(dot(base, vec3(0.299, 0.587, 0.114))), u_mono);
  float light = 1.0;
  if (u_lit == 1) {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    light = 0.38 + 0.62 * max(dot(n, u_toLight), 0.0);
  }
  o_color = vec4(base * light + u_emission, u_color.a);
}
)";

const char* const kColorVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec4 v_color;
void main() {
  v_color = a_color;
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

const char* const kColorFragment = R"(#version 330 core
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

const char* const kUiVertex = R"(#version 330 core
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

const char* const kUiFragment = R"(#version 330 core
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

unsigned Compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  const std::string text = ShaderForContext(source);
  const char* sources[] = {text.c_str()};
  glShaderSource(shader, 1, sources, nullptr);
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
  float position[3];
  float normal[3];
};

const void* Offset(std::size_t bytes) {
  return reinterpret_cast<const void*>(bytes);
}

}  // namespace

struct GlRenderer::Programs {
  GLuint mesh = 0, color = 0, ui = 0;
  GLint meshModel = -1, meshViewProjection = -1, meshNormal = -1, meshColor = -1, meshEmission = -1,
        meshMono = -1, meshLit = -1, meshToLight = -1;
  GLint colorViewProjection = -1;
  GLint uiScreen = -1, uiTexture = -1, uiMode = -1;
};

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

  void Fill(const engine::Mesh& mesh, GLenum usage) {
    std::vector<engine::Vec3> normals = mesh.normals;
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
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(int)),
                 mesh.triangles.data(), usage);
    glBindVertexArray(0);
    indexCount = static_cast<GLsizei>(mesh.triangles.size());
  }
};

GlRenderer::GlRenderer(FontLibrary& fonts, SpriteLibrary& sprites)
    : fonts_(fonts), sprites_(sprites), programs_(std::make_unique<Programs>()) {
  Programs& p = *programs_;
  p.mesh = Link(kMeshVertex, kMeshFragment);
  p.color = Link(kColorVertex, kColorFragment);
  p.ui = Link(kUiVertex, kUiFragment);
  p.meshModel = glGetUniformLocation(p.mesh, "u_model");
  p.meshViewProjection = glGetUniformLocation(p.mesh, "u_viewProjection");
  p.meshNormal = glGetUniformLocation(p.mesh, "u_normalMatrix");
  p.meshColor = glGetUniformLocation(p.mesh, "u_color");
  p.meshEmission = glGetUniformLocation(p.mesh, "u_emission");
  p.meshMono = glGetUniformLocation(p.mesh, "u_mono");
  p.meshLit = glGetUniformLocation(p.mesh, "u_lit");
  p.meshToLight = glGetUniformLocation(p.mesh, "u_toLight");
  p.colorViewProjection = glGetUniformLocation(p.color, "u_viewProjection");
  p.uiScreen = glGetUniformLocation(p.ui, "u_screen");
  p.uiTexture = glGetUniformLocation(p.ui, "u_texture");
  p.uiMode = glGetUniformLocation(p.ui, "u_mode");

  stream_ = std::make_unique<GpuMesh>();

  glGenVertexArrays(1, &colorVao_);
  glGenBuffers(1, &colorVbo_);
  glBindVertexArray(colorVao_);
  glBindBuffer(GL_ARRAY_BUFFER, colorVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                        Offset(offsetof(ColorVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                        Offset(offsetof(ColorVertex, color)));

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

GlRenderer::~GlRenderer() {
  meshes_.clear();
  stream_.reset();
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

std::string GlRenderer::RendererName() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name != nullptr ? name : "";
}

GlRenderer::GpuMesh& GlRenderer::Upload(const MeshDraw& draw) {
  if (draw.transient) {
    stream_->Fill(*draw.mesh, GL_STREAM_DRAW);
    return *stream_;
  }
  auto& slot = meshes_[draw.mesh.get()];
  // An entry whose mesh died belongs to an old mesh at the same address: upload again.
  if (slot == nullptr || slot->owner.expired()) {
    if (slot == nullptr) slot = std::make_unique<GpuMesh>();
    slot->Fill(*draw.mesh, GL_STATIC_DRAW);
    slot->owner = draw.mesh;
  }
  return *slot;
}

void GlRenderer::SweepMeshes() {
  std::erase_if(meshes_, [](const auto& entry) { return entry.second->owner.expired(); });
}

void GlRenderer::DrawMeshes(const std::vector<MeshDraw>& draws, const Mat4& viewProjection) {
  const Programs& p = *programs_;
  glUseProgram(p.mesh);
  glUniformMatrix4fv(p.meshViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  const Vec3 toLight = glm::normalize(Vec3{-0.35f, 1.0f, -0.55f});
  glUniform3f(p.meshToLight, toLight.x, toLight.y, toLight.z);
  for (const MeshDraw& draw : draws) {
    GpuMesh& gpu = Upload(draw);
    const glm::mat3 linear(draw.model);
    // A mirrored transform turns the winding; front faces stay the outside.
    glFrontFace(glm::determinant(linear) < 0 ? GL_CCW : GL_CW);
    const glm::mat3 normal = glm::transpose(glm::inverse(linear));
    glUniformMatrix4fv(p.meshModel, 1, GL_FALSE, glm::value_ptr(draw.model));
    glUniformMatrix3fv(p.meshNormal, 1, GL_FALSE, glm::value_ptr(normal));
    glUniform4f(p.meshColor, draw.color.x, draw.color.y, draw.color.z, draw.color.w);
    glUniform3f(p.meshEmission, draw.emission.x, draw.emission.y, draw.emission.z);
    glUniform1f(p.meshMono, draw.mono);
    glUniform1i(p.meshLit, draw.shading == Shading::Lit ? 1 : 0);
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
  }
  glFrontFace(GL_CW);
}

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

unsigned GlRenderer::TextureFor(const UiTexture& texture) {
  if (texture.kind == UiTextureKind::Font) {
    auto it = fontTextures_.find(texture.id);
    if (it != fontTextures_.end()) return it->second;
    const FontAtlas& atlas = fonts_.Atlas(texture.id);
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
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
  return 0;
}

void GlRenderer::DrawUi(const FrameData& frame) {
  if (frame.ui.empty()) return;
  const Programs& p = *programs_;
  glUseProgram(p.ui);
  const bool hasUiSize = frame.uiSize.x > 0 && frame.uiSize.y > 0;
  glUniform2f(p.uiScreen, hasUiSize ? frame.uiSize.x : static_cast<float>(frame.width),
              hasUiSize ? frame.uiSize.y : static_cast<float>(frame.height));
  glUniform1i(p.uiTexture, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.ui.size() * sizeof(UiVertex)),
               frame.ui.data(), GL_STREAM_DRAW);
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
  glViewport(0, 0, frame.width, frame.height);
  glClearColor(frame.clearColor.x, frame.clearColor.y, frame.clearColor.z, frame.clearColor.w);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (frame.view.hasCamera) {
    const Mat4 viewProjection = frame.view.projection * frame.view.view;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    DrawMeshes(frame.opaque, viewProjection);

    // Blended geometry tests depth but does not write it.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawMeshes(frame.transparent, viewProjection);
    glDisable(GL_CULL_FACE);
    DrawColored(frame.lines, viewProjection);
    DrawColored(frame.particles, viewProjection);
    glDepthMask(GL_TRUE);
  }

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  DrawUi(frame);
  glBindVertexArray(0);
  glUseProgram(0);

  if (++frames_ % 120 == 0) SweepMeshes();
}

PixelImage GlRenderer::ReadPixels(int width, int height) const {
  PixelImage image(width, height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.Data());
  image.FlipRows();
  return image;
}

}  // namespace frontend
