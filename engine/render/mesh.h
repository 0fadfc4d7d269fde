#pragma once
// Mesh: triangles for a front end to draw, in the local space of the object that draws them.
// Skinned meshes also carry a bone weight per vertex and a bind pose per bone (the matrix from
// the mesh's space to the bone's space when the mesh was bound).

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/bone_weight.h"

namespace engine {

class Mesh {
 public:
  std::string name;
  std::vector<Vec3> vertices;
  /// One normal per vertex (may be empty).
  std::vector<Vec3> normals;
  /// Three vertex indices per triangle, clockwise seen from the front.
  std::vector<int> triangles;
  /// One per vertex for skinned meshes, else empty.
  std::vector<BoneWeight> boneWeights;
  /// One per bone for skinned meshes, else empty.
  std::vector<Mat4> bindPoses;

  int VertexCount() const { return static_cast<int>(vertices.size()); }
  int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
  /// Corners of the box around all vertices (both zero for an empty mesh).
  Vec3 BoundsMin() const;
  Vec3 BoundsMax() const;
  /// Sum of the triangle areas.
  float SurfaceArea() const;
  /// Normals from the triangles (area-weighted average per vertex).
  void RecalculateNormals();
};

}  // namespace engine
