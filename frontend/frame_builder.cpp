/*
 * Turns the engine's active scene into a self-contained list of things to draw for one frame.
 * Build first picks a camera, then walks the object tree once to gather renderers and the
 * environment, and converts them to mesh draws, ribbons and billboards. The camera has to come
 * first, because depth sorting and camera-facing geometry are computed from it; without one the
 * world part is skipped and only the UI is written. UI elements are written in the order the UI
 * system returns them, through a writer that holds the current clip and merges neighbouring quads
 * of the same texture into batches.
 */
#include "frontend/frame_builder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/camera/camera.h"
#include "engine/camera/camera_blender.h"
#include "engine/core/scene_object.h"
#include "engine/render/debug_lines.h"
#include "engine/render/environment.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/soft_mask.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace frontend {
namespace {

using engine::Color;
using engine::Material;
using engine::Rect;

Vec4 ToVec4(const Color& c) {
  return {c.r, c.g, c.b, c.a};
}

// Tries sources in order of preference: the output of the first active blender that has one, then
// the main camera, then the first enabled camera. Returns null when there is none, which Build
// must handle.
engine::Camera* LiveCamera(engine::Scene& scene) {
  for (engine::CameraBlender* blender : scene.FindComponents<engine::CameraBlender>())
    if (blender->IsActiveAndEnabled())
      if (engine::Camera* camera = blender->GetOutputCamera()) return camera;
  if (engine::Camera* main = engine::Camera::Main()) return main;
  const auto& all = engine::Camera::AllEnabled();
  return all.empty() ? nullptr : all.front();
}

// Property ids looked up by name once, so that ApplyMaterial does not repeat the name lookup for
// every draw.
struct SurfaceIds {
  int color = Material::PropertyToId(Material::kColor);
  int emission = Material::PropertyToId("_EmissionColor");
  int mono = Material::PropertyToId("_Mono");
};

const SurfaceIds& Ids() {
  // Built on the first call, not at program start.
  static const SurfaceIds ids;
  return ids;
}

void ApplyMaterial(const Material* material, MeshDraw& draw) {
  // A draw without a material keeps the defaults of MeshDraw; likewise the property checks below
  // leave a default in place when the material lacks the property.
  if (material == nullptr) return;
  const SurfaceIds& ids = Ids();
  draw.color = ToVec4(material->GetColor(ids.color));
  if (material->HasProperty(ids.emission)) {
    const Color e = material->GetColor(ids.emission);
    draw.emission = {e.r, e.g, e.b};
  }
  if (material->HasProperty(ids.mono))
    draw.mono = std::clamp(material->GetFloat(ids.mono), 0.0f, 1.0f);
  const std::string& shader = material->GetShader();
  draw.shading = shader == "Unlit" || shader == "Particle" ? Shading::Unlit : Shading::Lit;
  if (shader == "Rock") draw.rough = 1.0f;
  if (shader == "Ice") draw.ice = 1.0f;
  // A body darkened to black has been burnt: the darker, the more it glows.
  if (shader == "Body") {
    const float brightest = std::max({draw.color.x, draw.color.y, draw.color.z});
    // Brightness 0.12 and above gives no embers, 0.03 and below gives full embers, and 0.075 lies
    // halfway at 0.5.
    draw.embers = 1.0f - std::clamp((brightest - 0.03f) / 0.09f, 0.0f, 1.0f);
    // A body glowing green is dissolving in acid: the stronger the glow, the more is eaten
    // away (at most about half, so the enemy stays readable until it is gone).
    const Vec3& e = draw.emission;
    // Green must be more than twice both red and blue, so a white or yellow glow does not dissolve
    // the body. A green of 0.9375 gives 0.25, and 1.875 or more gives the limit of 0.5.
    if (e.y > 0.1f && e.y > 2.0f * std::max(e.x, e.z))
      draw.dissolve = 0.5f * std::clamp(e.y / 1.875f, 0.0f, 1.0f);
  }
}

// The walk over the loaded scene: every visible renderer, in hierarchy order.
struct SceneRenderers {
  std::vector<engine::MeshRenderer*> meshes;
  std::vector<engine::SkinnedMeshRenderer*> skinned;
  std::vector<engine::LineRenderer*> lines;
  std::vector<engine::ParticleEffect*> particles;
  /// The last enabled environment in hierarchy order.
  const engine::Environment* environment = nullptr;

  void Collect(engine::SceneObject& object) {
    // Returning here also cuts off the children, so a whole inactive branch is skipped.
    if (!object.IsActiveInHierarchy()) return;
    for (const auto& c : object.Components()) {
      if (auto* env = dynamic_cast<engine::Environment*>(c.get())) {
        // Each later find overwrites the earlier one, which is what makes the last enabled
        // environment win.
        if (env->IsEnabled()) environment = env;
        continue;
      }
      auto* renderer = dynamic_cast<engine::Renderer*>(c.get());
      if (renderer == nullptr || !renderer->IsEnabled()) continue;
      // The first matching type takes the renderer, so it lands in at most one list; renderers of
      // other types are ignored.
      if (auto* m = dynamic_cast<engine::MeshRenderer*>(renderer))
        meshes.push_back(m);
      else if (auto* s = dynamic_cast<engine::SkinnedMeshRenderer*>(renderer))
        skinned.push_back(s);
      else if (auto* l = dynamic_cast<engine::LineRenderer*>(renderer))
        lines.push_back(l);
      else if (auto* p = dynamic_cast<engine::ParticleEffect*>(renderer))
        particles.push_back(p);
    }
    // Children come after the object's own components, which gives the lists their parent-first
    // order.
    for (engine::Transform* child : object.GetTransform().Children())
      Collect(child->GetSceneObject());
  }
};

Vec3 Rgb(const Color& c) {
  return {c.r, c.g, c.b};
}

// Copies the scene's settings into plain frame data, so the result holds no reference to the
// component. Of the values, only the shadow strength is forced into a range, 0 to 1.
EnvironmentData ReadEnvironment(const engine::Environment& env) {
  EnvironmentData d;
  d.authored = true;
  d.toSun = env.ToSun();
  d.sunColor = Rgb(env.sunColor);
  d.sunIntensity = env.sunIntensity;
  d.skyColor = Rgb(env.skyColor);
  d.groundColor = Rgb(env.groundColor);
  d.ambientIntensity = env.ambientIntensity;
  d.horizonColor = Rgb(env.horizonColor);
  d.shadowStrength = std::clamp(env.shadowStrength, 0.0f, 1.0f);
  d.fogColor = Rgb(env.fogColor);
  d.fogStart = env.fogStart;
  d.fogEnd = env.fogEnd;
  return d;
}

// A camera-facing ribbon through `points` with widths interpolated along its length.
void AddRibbon(const std::vector<Vec3>& points, float startWidth, float endWidth, const Vec4& color,
               const ViewData& view, std::vector<ColorVertex>& out) {
  // A single point has no direction to build a width across.
  if (points.size() < 2) return;
  std::vector<float> along(points.size(), 0.0f);
  // Running length up to each point, so the width follows distance and not the point index. Points
  // at 0, 1 and 3 along a line get t = 0, 1/3 and 1; widths from 0.2 to 0.5 then give 0.3 at the
  // middle one.
  for (size_t i = 1; i < points.size(); ++i)
    along[i] = along[i - 1] + glm::length(points[i] - points[i - 1]);
  const float total = along.back();
  auto sideAt = [&](size_t i) {
    // The last point has no following segment and borrows the direction of the one before it.
    const Vec3 dir = i + 1 < points.size() ? points[i + 1] - points[i] : points[i] - points[i - 1];
    const Vec3 toCamera = view.hasCamera ? view.cameraPosition - points[i] : Vec3{0, 0, -1};
    Vec3 side = glm::cross(dir, toCamera);
    const float len = glm::length(side);
    // The cross product vanishes when the segment points straight at the camera or has no length;
    // dividing by it would put invalid numbers into the vertices.
    if (len < 1e-8f)
      side = view.cameraUp;
    else
      side /= len;
    const float t = total > 0 ? along[i] / total : 0.0f;
    // Half the width, since the ribbon extends by this vector to both sides of the point.
    return side * (0.5f * (startWidth + (endWidth - startWidth) * t));
  };
  // Each side vector is used by the segment that ends at the point and by the one that starts
  // there, so neighbouring segments share an edge and leave no gap at bends.
  Vec3 prevSide = sideAt(0);
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const Vec3 nextSide = sideAt(i + 1);
    const Vec3 a0 = points[i] - prevSide, a1 = points[i] + prevSide;
    const Vec3 b0 = points[i + 1] - nextSide, b1 = points[i + 1] + nextSide;
    // The third vertex value runs from -1 to 1 across the ribbon, with y fixed at 0; billboards
    // use both axes.
    const Vec2 left{-1, 0}, right{1, 0};
    out.push_back({a0, color, left});
    out.push_back({a1, color, right});
    out.push_back({b1, color, right});
    out.push_back({a0, color, left});
    out.push_back({b1, color, right});
    out.push_back({b0, color, left});
    prevSide = nextSide;
  }
}

void AddBillboard(const Vec3& center, float size, const Vec4& color, const ViewData& view,
                  std::vector<ColorVertex>& out) {
  // Half the size each way along the camera's right and up axes, so `size` is the full edge length
  // and the square is parallel to the screen.
  const Vec3 r = view.cameraRight * (0.5f * size), u = view.cameraUp * (0.5f * size);
  const Vec3 a = center - r - u, b = center + r - u, c = center + r + u, d = center - r + u;
  out.push_back({a, color, {-1, -1}});
  out.push_back({b, color, {1, -1}});
  out.push_back({c, color, {1, 1}});
  out.push_back({a, color, {-1, -1}});
  out.push_back({c, color, {1, 1}});
  out.push_back({d, color, {-1, 1}});
}

// ---- UI ---------------------------------------------------------------------------------------

class UiWriter {
 public:
  // Keeps a reference, so the frame must outlive the writer.
  UiWriter(FrameData& frame) : frame_(frame) {}

  // The clip stays in force for all following vertices until the next call, so it has to be set
  // anew for each element. Position and size become two corners: x 10, y 20, width 100, height 50
  // turns into 10, 20, 110, 70.
  void SetClip(const engine::SoftClip& clip) {
    if (clip.clipped) {
      clip_ = {clip.rect.x, clip.rect.y, clip.rect.x + clip.rect.width,
               clip.rect.y + clip.rect.height};
      softness_ = clip.softness;
    } else {
      // Goes back to the default clip of UiVertex, so an earlier element's mask does not carry
      // over.
      clip_ = UiVertex{}.clip;
      softness_ = 0;
    }
  }

  void Quad(const Rect& r, const Vec2& uv0, const Vec2& uv1, const Vec4& color,
            const UiTexture& texture) {
    // Empty or fully transparent quads are dropped before they can open a batch.
    if (r.width <= 0 || r.height <= 0 || color.w <= 0) return;
    // uv0 is the top-left of the picture, uv1 its bottom-right; screen y goes up.
    const UiVertex bl = V({r.x, r.y}, {uv0.x, uv1.y}, color);
    const UiVertex br = V({r.x + r.width, r.y}, {uv1.x, uv1.y}, color);
    const UiVertex tr = V({r.x + r.width, r.y + r.height}, {uv1.x, uv0.y}, color);
    const UiVertex tl = V({r.x, r.y + r.height}, {uv0.x, uv0.y}, color);
    Push(texture, {bl, br, tr, bl, tr, tl});
  }

  // A pie of `amount` of a full turn of the rectangle, clockwise from its top (Radial360), or
  // the quarter / half turns of the other radial fills, from the corner or edge they start at.
  void Radial(const Rect& r, engine::FillMethod method, int origin, float amount,
              const Vec4& color) {
    if (amount <= 0 || color.w <= 0) return;
    Vec2 center = r.Center();
    float start = 90.0f, span = 360.0f;
    if (method == engine::FillMethod::Radial90) {
      // Origins 0..3: bottom-left, top-left, top-right, bottom-right.
      const Vec2 corners[4] = {
          {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
      // The start angle lies along one edge of the rectangle, and a clockwise quarter turn ends on
      // the other: from the bottom-left corner it sweeps from 90 degrees (up) to 0 (right).
      const float starts[4] = {90.0f, 0.0f, 270.0f, 180.0f};
      // Keeps an out-of-range origin from reading past the tables.
      const int o = std::clamp(origin, 0, 3);
      center = corners[o];
      start = starts[o];
      span = 90.0f;
    } else if (method == engine::FillMethod::Radial180) {
      // Origins 0..3: bottom, left, top, right edge centres.
      const Vec2 edges[4] = {{r.x + r.width * 0.5f, r.y},
                             {r.x, r.y + r.height * 0.5f},
                             {r.x + r.width * 0.5f, r.y + r.height},
                             {r.x + r.width, r.y + r.height * 0.5f}};
      // The half turn starts along the edge itself: from the bottom centre it goes from 180
      // degrees (left) over the top to 0 (right).
      const float starts[4] = {180.0f, 90.0f, 0.0f, 270.0f};
      const int o = std::clamp(origin, 0, 3);
      center = edges[o];
      start = starts[o];
      span = 180.0f;
    }
    // A full circle gets 64 segments and smaller sweeps proportionally fewer: half of a quarter
    // turn gets 64 * 0.5 * 90 / 360 = 8. At least 2 are kept for tiny amounts.
    const int segments = std::max(2, static_cast<int>(std::ceil(64.0f * amount * span / 360.0f)));
    // The diagonal is long enough to reach the border from the centre, an edge or a corner;
    // clamping each axis then brings the point back onto the border.
    const float radius = std::hypot(r.width, r.height);
    auto at = [&](float degrees) {
      const float a = degrees * std::numbers::pi_v<float> / 180.0f;
      Vec2 p = center + Vec2{std::cos(a), std::sin(a)} * radius;
      p.x = std::clamp(p.x, r.x, r.x + r.width);
      p.y = std::clamp(p.y, r.y, r.y + r.height);
      return p;
    };
    std::vector<UiVertex> tris;
    for (int i = 0; i < segments; ++i) {
      // Clockwise from the start angle.
      const float a0 = start - span * amount * static_cast<float>(i) / static_cast<float>(segments);
      const float a1 =
          start - span * amount * static_cast<float>(i + 1) / static_cast<float>(segments);
      tris.push_back(V(center, {0.5f, 0.5f}, color));
      tris.push_back(V(at(a0), {0.5f, 0.5f}, color));
      tris.push_back(V(at(a1), {0.5f, 0.5f}, color));
    }
    // No texture is taken, so a radial fill is drawn in plain colour.
    Push(UiTexture{}, tris);
  }

 private:
  // Stamps the current clip on each vertex, so elements with different masks can still share a
  // batch.
  UiVertex V(const Vec2& p, const Vec2& uv, const Vec4& color) const {
    UiVertex v;
    v.position = p;
    v.uv = uv;
    v.color = color;
    v.clip = clip_;
    v.softness = softness_;
    return v;
  }

  void Push(const UiTexture& texture, std::initializer_list<UiVertex> vertices) {
    // Must run before the insert, because Batch takes the current vertex count as the start of a
    // new batch.
    Batch(texture, static_cast<int>(vertices.size()));
    frame_.ui.insert(frame_.ui.end(), vertices.begin(), vertices.end());
  }
  void Push(const UiTexture& texture, const std::vector<UiVertex>& vertices) {
    Batch(texture, static_cast<int>(vertices.size()));
    frame_.ui.insert(frame_.ui.end(), vertices.begin(), vertices.end());
  }
  // Extends the last batch when the texture matches and opens a new one otherwise. An earlier
  // batch of the same texture is not reused, as that would break its contiguous range and the
  // painting order.
  void Batch(const UiTexture& texture, int count) {
    if (frame_.uiBatches.empty() || !(frame_.uiBatches.back().texture == texture))
      frame_.uiBatches.push_back({texture, static_cast<int>(frame_.ui.size()), 0});
    frame_.uiBatches.back().vertexCount += count;
  }

  FrameData& frame_;
  Vec4 clip_ = UiVertex{}.clip;
  float softness_ = 0;
};

// The vertical scale of the element's own and its ancestors' rectangle transforms up to the
// canvas: rectangles already include it (the UI system measures them scaled), glyph sizes do not.
float TextScale(const engine::SceneObject& object, const engine::Canvas* root) {
  // Multiplies local scales from the element upwards: 1.2 inside a parent of 0.5 gives 0.6. The
  // canvas's own scale is left out, and a mirrored element with negative scale still yields a
  // positive size.
  float scale = 1.0f;
  for (const engine::SceneObject* o = &object; o != nullptr; o = o->Parent()) {
    if (root != nullptr && o == &root->GetSceneObject()) break;
    if (const auto* rt = dynamic_cast<const engine::RectTransform*>(&o->GetTransform()))
      scale *= std::abs(rt->GetLocalScale().y);
  }
  return scale;
}

Rect Offset(const Rect& r, const Vec2& d) {
  return {r.x + d.x, r.y + d.y, r.width, r.height};
}

}  // namespace

// Reads the scene as it stands at the call and returns the frame by value. `width` and `height`
// are the target in pixels, while UI positions in the result are in canvas units.
FrameData FrameBuilder::Build(engine::Engine& engine, int width, int height,
                              const FrameOptions& options) {
  FrameData frame;
  frame.width = width;
  frame.height = height;
  frame.uiSize = engine::Canvas::ScreenSize();
  frame.time = static_cast<float>(engine.GetClock().realTime);
  // Pixels per canvas unit: text is rasterised at the pixel size it shows at.
  const float uiScale = frame.uiSize.x > 0 ? static_cast<float>(width) / frame.uiSize.x : 1.0f;
  engine::Scene& scene = engine.GetActiveScene();

  if (engine::Camera* camera = LiveCamera(scene)) {
    ViewData& v = frame.view;
    v.hasCamera = true;
    v.view = camera->ViewMatrix();
    v.projection = camera->ProjectionMatrix();
    const engine::Transform& t = camera->GetTransform();
    v.cameraPosition = t.GetPosition();
    v.cameraRight = t.Right();
    v.cameraUp = t.Up();
    v.cameraForward = t.Forward();
  }

  SceneRenderers renderers;
  for (engine::SceneObject* root : scene.GetRootObjects()) renderers.Collect(*root);
  if (renderers.environment != nullptr) frame.environment = ReadEnvironment(*renderers.environment);

  if (frame.view.hasCamera) {
    const ViewData& view = frame.view;
    auto place = [&](MeshDraw&& draw) {
      // A renderer without a mesh or with an empty one is left out before it reaches either list.
      if (draw.mesh == nullptr || draw.mesh->triangles.empty()) return;
      // Depth is the view-space z of the model's origin, one value for the whole mesh, so large
      // overlapping transparent meshes are ordered by their origins alone.
      const Vec4 origin = view.view * draw.model * Vec4{0, 0, 0, 1};
      draw.depth = origin.z;
      // Anything below practically full opacity goes to the transparent list; the small margin
      // keeps rounding from moving opaque draws there.
      if (draw.color.w < 0.999f)
        frame.transparent.push_back(std::move(draw));
      else
        frame.opaque.push_back(std::move(draw));
    };
    for (engine::MeshRenderer* r : renderers.meshes) {
      MeshDraw draw;
      draw.mesh = r->GetMesh();
      draw.model = r->GetTransform().LocalToWorldMatrix();
      draw.source = r;
      ApplyMaterial(r->GetMaterial(), draw);
      place(std::move(draw));
    }
    for (engine::SkinnedMeshRenderer* r : renderers.skinned) {
      MeshDraw draw;
      bool hasBones = false;
      // One bone that resolves is enough to bake the pose; with none, the shared mesh is drawn as
      // it is and is not marked transient.
      for (const auto& bone : r->bones) hasBones = hasBones || bone.Get() != nullptr;
      if (hasBones) {
        draw.mesh = r->BakeMesh();
        draw.transient = true;
      } else {
        draw.mesh = r->GetSharedMesh();
      }
      draw.model = r->GetTransform().LocalToWorldMatrix();
      draw.source = r;
      ApplyMaterial(r->GetMaterial(), draw);
      place(std::move(draw));
    }
    // Runs after both mesh lists are placed, so plain and skinned draws are ordered together.
    // Being stable, it keeps draws of equal depth in the order they were added, which avoids
    // flicker between frames.
    std::stable_sort(frame.transparent.begin(), frame.transparent.end(),
                     [](const MeshDraw& a, const MeshDraw& b) { return a.depth > b.depth; });

    for (engine::LineRenderer* r : renderers.lines) {
      std::vector<Vec3> points = r->GetWorldPositions();
      // Repeating the first point closes the loop. With only two points that would just draw the
      // same segment back again.
      if (r->loop && points.size() > 2) points.push_back(points.front());
      AddRibbon(points, r->startWidth, r->endWidth, ToVec4(r->GetColor()), view, frame.lines);
    }
    if (options.debugLines)
      if (auto* debug = engine.FindSystem<engine::DebugLines>())
        for (const engine::DebugLine& line : debug->Lines())
          AddRibbon({line.from, line.to}, 0.02f, 0.02f, ToVec4(line.color), view, frame.lines);

    for (engine::ParticleEffect* effect : renderers.particles) {
      const engine::Material* material = effect->GetMaterial();
      // The material colour multiplies each particle's own colour, opacity included: 0.5 times 0.5
      // gives 0.25. White leaves the particles unchanged.
      const Vec4 tint = material != nullptr ? ToVec4(material->GetColor()) : Vec4{1.0f};
      for (const engine::Particle& p : effect->GetParticles())
        AddBillboard(p.position, p.size, ToVec4(p.color) * tint, view, frame.particles);
    }
  }

  // Outside the camera block, so menus still appear in a scene without a camera.
  if (auto* ui = engine.FindSystem<engine::UiSystem>()) {
    UiWriter writer(frame);
    for (const engine::UiElement& e : ui->CollectElements()) {
      const engine::SceneObject& object = e.graphic->GetSceneObject();
      if (engine::SoftMask::HidesOwnGraphic(object)) continue;
      const engine::SoftClip clip = engine::SoftMask::ClipOf(object);
      if (clip.hidden) continue;
      // Must come before anything is written for this element, or it would be cut by the previous
      // element's mask.
      writer.SetClip(clip);
      const Rect rect = e.screenRect;
      const Vec4 color = ToVec4(e.color);
      const auto* outline = object.GetComponent<engine::Outline>();

      if (const auto* image = dynamic_cast<const engine::Image*>(e.graphic)) {
        UiTexture texture;
        Rect shown = rect;
        if (!image->sprite.IsEmpty()) {
          const int id = sprites_.Find(image->sprite.path);
          // When the sprite is not found, the texture stays at its default and the full rectangle
          // is drawn in plain colour.
          if (id >= 0) {
            texture = {UiTextureKind::Sprite, id};
            if (image->preserveAspect) {
              const SpritePixels& px = sprites_.Pixels(id);
              const float aspect = static_cast<float>(px.width) / static_cast<float>(px.height);
              // Fits the largest box of the sprite's shape and centres it. A square sprite in a
              // 200 by 100 rectangle becomes 100 by 100, moved 50 to the right.
              const float w = std::min(rect.width, rect.height * aspect);
              const float h = w / aspect;
              shown = {rect.x + (rect.width - w) * 0.5f, rect.y + (rect.height - h) * 0.5f, w, h};
            }
          }
        }
        const bool radial = image->type == engine::ImageType::Filled &&
                            image->fillMethod != engine::FillMethod::Horizontal &&
                            image->fillMethod != engine::FillMethod::Vertical;
        // Four copies shifted diagonally are written before the picture, so it covers their middle
        // and only the rim shows. They are untextured rectangles, which would not match the shape
        // of a radial fill.
        if (outline != nullptr && outline->IsEnabled() && !radial) {
          Vec4 oc = ToVec4(outline->effectColor);
          if (outline->useGraphicAlpha) oc.w *= color.w;
          const Vec2 d = outline->effectDistance;
          for (const Vec2& o : {Vec2{d.x, d.y}, Vec2{d.x, -d.y}, Vec2{-d.x, d.y}, Vec2{-d.x, -d.y}})
            writer.Quad(Offset(image->FilledRect(shown), o), {0, 0}, {1, 1}, oc, UiTexture{});
        }
        if (radial) {
          writer.Radial(shown, image->fillMethod, image->fillOrigin,
                        std::clamp(image->fillAmount, 0.0f, 1.0f), color);
        } else {
          const Rect filled = image->FilledRect(shown);
          // The picture is cut with the fill, not squeezed into it.
          Vec2 uv0{0, 0}, uv1{1, 1};
          if (shown.width > 0 && shown.height > 0) {
            // A 200 wide image filled to its left 50 gets u from 0 to 0.25. The v values are
            // flipped because screen y goes up: filling the lower half gives v from 0.5 to 1.
            uv0.x = (filled.x - shown.x) / shown.width;
            uv1.x = (filled.x + filled.width - shown.x) / shown.width;
            uv1.y = 1.0f - (filled.y - shown.y) / shown.height;
            uv0.y = 1.0f - (filled.y + filled.height - shown.y) / shown.height;
          }
          writer.Quad(filled, uv0, uv1, color, texture);
        }
      } else if (const auto* text = dynamic_cast<const engine::Text*>(e.graphic)) {
        if (text->text.empty()) continue;
        // Glyph sizes follow the element's scale, so a pulsing label grows with its box.
        const float scale = TextScale(object, e.canvas) * uiScale;
        // Font size 24 at an element scale of 1.5 and 2 pixels per canvas unit is rasterised at 72
        // pixels.
        const int size = FontLibrary::ClampSize(
            static_cast<int>(std::lround(static_cast<float>(text->fontSize) * scale)));
        // The rectangle goes in as pixels to match the glyph size; the loop below turns the
        // results back into canvas units, which the clip and the other quads use.
        std::vector<GlyphQuad> glyphs = fonts_.Layout(
            text->text, size,
            {rect.x * uiScale, rect.y * uiScale, rect.width * uiScale, rect.height * uiScale},
            text->alignment);
        if (uiScale != 1.0f)
          for (GlyphQuad& g : glyphs)
            g.rect = {g.rect.x / uiScale, g.rect.y / uiScale, g.rect.width / uiScale,
                      g.rect.height / uiScale};
        // The same clamped size as in the Layout call, since the glyph coordinates fit only that
        // atlas.
        const UiTexture font{UiTextureKind::Font, size};
        if (outline != nullptr && outline->IsEnabled()) {
          Vec4 oc = ToVec4(outline->effectColor);
          if (outline->useGraphicAlpha) oc.w *= color.w;
          const Vec2 d = outline->effectDistance;
          // All outline copies of the whole text precede the letters, so no outline covers a
          // neighbouring letter.
          for (const Vec2& o : {Vec2{d.x, d.y}, Vec2{d.x, -d.y}, Vec2{-d.x, d.y}, Vec2{-d.x, -d.y}})
            for (const GlyphQuad& g : glyphs)
              writer.Quad(Offset(g.rect, o), g.uv0, g.uv1, oc, font);
        }
        for (const GlyphQuad& g : glyphs) writer.Quad(g.rect, g.uv0, g.uv1, color, font);
      }
    }
  }
  return frame;
}

}  // namespace frontend
