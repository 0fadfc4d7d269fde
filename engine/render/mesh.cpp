/*
 * Computes bounds, area and normals directly from the vertex and index lists, with nothing cached,
 * so each call sees the current data. Triangle indices must be valid positions in vertices.
 */
#include "engine/render/mesh.h"

namespace engine {

Vec3 Mesh::BoundsMin() const {
  if (vertices.empty()) return Vec3(0.0f);
  // Starts from a real vertex, not zero: for x values 2 to 5 the minimum must be 2, not 0.
  Vec3 m = vertices.front();
  for (const Vec3& v : vertices) m = glm::min(m, v);
  return m;
}

Vec3 Mesh::BoundsMax() const {
  if (vertices.empty()) return Vec3(0.0f);
  Vec3 m = vertices.front();
  for (const Vec3& v : vertices) m = glm::max(m, v);
  return m;
}

float Mesh::SurfaceArea() const {
  float area = 0;
  // The bound skips one or two leftover indices at the end.
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const Vec3& a = vertices[static_cast<size_t>(triangles[t])];
    const Vec3& b = vertices[static_cast<size_t>(triangles[t + 1])];
    const Vec3& c = vertices[static_cast<size_t>(triangles[t + 2])];
    area += 0.5f * glm::length(glm::cross(b - a, c - a));
  }
  return area;
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vec3(0.0f));
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const auto ia = static_cast<size_t>(triangles[t]);
    const auto ib = static_cast<size_t>(triangles[t + 1]);
    const auto ic = static_cast<size_t>(triangles[t + 2]);
    // The cross product's length is twice the area, which weights the average.
    const Vec3 n = glm::cross(vertices[ib] - vertices[ia], vertices[ic] - vertices[ia]);
    normals[ia] += n;
    normals[ib] += n;
    normals[ic] += n;
  }
  // The sum is zero for a vertex that no triangle uses, which a plain normalize would divide by.
  for (Vec3& n : normals) n = math::SafeNormalize(n);
}

}  // namespace engine
