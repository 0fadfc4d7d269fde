#include "engine/render/primitive_mesh.h"

#include <cmath>
#include <utility>
#include <vector>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 16;

// Faces of a convex shape centred on the origin look outward: the front of a triangle (a, b, c)
// is the side of cross(b - a, c - a). Degenerate triangles (at the poles) are dropped.
void AddOutward(Mesh& mesh, int a, int b, int c) {
  const Vec3& pa = mesh.vertices[static_cast<size_t>(a)];
  const Vec3& pb = mesh.vertices[static_cast<size_t>(b)];
  const Vec3& pc = mesh.vertices[static_cast<size_t>(c)];
  const Vec3 n = glm::cross(pb - pa, pc - pa);
  if (glm::dot(n, n) < 1e-12f) return;
  if (glm::dot(n, pa + pb + pc) < 0) std::swap(b, c);
  mesh.triangles.insert(mesh.triangles.end(), {a, b, c});
}

// Revolves a profile of (radius, height) points about the y axis; ends that close on the axis
// are capped by the profile itself.
void Lathe(Mesh& mesh, const std::vector<std::pair<float, float>>& profile) {
  const int rings = static_cast<int>(profile.size());
  for (const auto& [r, y] : profile) {
    for (int s = 0; s < kSegments; ++s) {
      const float angle = 2.0f * kPi * static_cast<float>(s) / kSegments;
      mesh.vertices.emplace_back(r * std::cos(angle), y, r * std::sin(angle));
    }
  }
  for (int i = 0; i + 1 < rings; ++i) {
    for (int s = 0; s < kSegments; ++s) {
      const int a = i * kSegments + s;
      const int b = i * kSegments + (s + 1) % kSegments;
      const int c = (i + 1) * kSegments + s;
      const int d = (i + 1) * kSegments + (s + 1) % kSegments;
      AddOutward(mesh, a, b, d);
      AddOutward(mesh, a, d, c);
    }
  }
}

void Cube(Mesh& mesh) {
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-0.5f, 0.5f}) {
      const int base = mesh.VertexCount();
      const int u = (axis + 1) % 3;
      const int v = (axis + 2) % 3;
      for (float du : {-0.5f, 0.5f}) {
        for (float dv : {-0.5f, 0.5f}) {
          Vec3 p(0.0f);
          p[axis] = side;
          p[u] = du;
          p[v] = dv;
          mesh.vertices.push_back(p);
        }
      }
      AddOutward(mesh, base, base + 1, base + 3);
      AddOutward(mesh, base, base + 3, base + 2);
    }
  }
}

}  // namespace

std::shared_ptr<Mesh> BuildPrimitiveMesh(PrimitiveShape shape, const Vec3& size) {
  auto mesh = std::make_shared<Mesh>();
  std::vector<std::pair<float, float>> profile;
  switch (shape) {
    case PrimitiveShape::None:
      mesh->name = "None";
      return mesh;
    case PrimitiveShape::Cube:
      mesh->name = "Cube";
      Cube(*mesh);
      break;
    case PrimitiveShape::Sphere:
      mesh->name = "Sphere";
      for (int i = 0; i <= kSegments / 2; ++i) {
        const float a = kPi * static_cast<float>(i) / (kSegments / 2);
        profile.emplace_back(0.5f * std::sin(a), -0.5f * std::cos(a));
      }
      Lathe(*mesh, profile);
      break;
    case PrimitiveShape::Capsule: {
      mesh->name = "Capsule";
      // In unit space the capsule is 1 wide; its caps are half a width tall, so the straight
      // part is what is left of the height ratio.
      const float ratio = size.x > 0 ? size.y / size.x : 2.0f;
      const float half = std::max(0.0f, 0.5f * ratio - 0.5f);
      for (int i = 0; i <= kSegments / 4; ++i) {
        const float a = 0.5f * kPi * static_cast<float>(i) / (kSegments / 4);
        profile.emplace_back(0.5f * std::sin(a), -half - 0.5f * std::cos(a));
      }
      for (int i = 0; i <= kSegments / 4; ++i) {
        const float a = 0.5f * kPi * static_cast<float>(i) / (kSegments / 4);
        profile.emplace_back(0.5f * std::cos(a), half + 0.5f * std::sin(a));
      }
      Lathe(*mesh, profile);
      // Back to a height of 1 before the common scaling.
      const float total = 2.0f * half + 1.0f;
      for (Vec3& v : mesh->vertices) v.y /= total;
      break;
    }
    case PrimitiveShape::Cylinder:
      mesh->name = "Cylinder";
      Lathe(*mesh, {{0.0f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0.0f, 0.5f}});
      break;
    case PrimitiveShape::Quad:
      mesh->name = "Quad";
      mesh->vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
      mesh->triangles = {0, 3, 1, 0, 2, 3};  // front faces -z
      break;
  }
  for (Vec3& v : mesh->vertices) v *= size;
  mesh->RecalculateNormals();
  return mesh;
}

}  // namespace engine
