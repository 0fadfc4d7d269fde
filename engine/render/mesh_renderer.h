#pragma once
// MeshRenderer: draws a mesh with its materials: the mesh given by code (SetMesh), or else the
// authored primitive shape at the authored size.

#include <memory>

#include "engine/render/mesh.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
 public:
  MeshRenderer();
  ~MeshRenderer() override;

  /// Authored: the primitive to draw when no mesh is set.
  PrimitiveShape shape = PrimitiveShape::Cube;
  /// Authored: the primitive's extents.
  Vec3 size{1.0f};

  /// The mesh to draw: the one set by code, else the primitive (built on first use, rebuilt when
  /// shape or size change). Null for shape None without a mesh.
  std::shared_ptr<const Mesh> GetMesh() const;
  /// Draws `mesh` instead of the primitive (null goes back to the primitive).
  void SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

 private:
  std::shared_ptr<const Mesh> mesh_;
  mutable std::shared_ptr<const Mesh> primitive_;
  mutable PrimitiveShape builtShape_ = PrimitiveShape::None;
  mutable Vec3 builtSize_{0.0f};
};

}  // namespace engine
