/*
 * Picks the mesh to draw: one set by code wins, else a primitive that is cached until shape or
 * size differs from what it was built with.
 */
#include "engine/render/mesh_renderer.h"

namespace engine {

MeshRenderer::MeshRenderer() = default;
MeshRenderer::~MeshRenderer() = default;

std::shared_ptr<const Mesh> MeshRenderer::GetMesh() const {
  if (mesh_) return mesh_;
  if (shape == PrimitiveShape::None) return nullptr;
  if (!primitive_ || builtShape_ != shape || builtSize_ != size) {
    primitive_ = BuildPrimitiveMesh(shape, size);
    builtShape_ = shape;
    builtSize_ = size;
  }
  return primitive_;
}

}  // namespace engine
