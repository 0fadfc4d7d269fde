#pragma once
// SkinnedMeshRenderer: draws a mesh that bends with a hierarchy of bones.
//
// The mesh is the one given by code (SetSharedMesh, with its own bone weights and bind poses),
// or else the authored primitive shape at the authored size, bound to the authored bones the
// first time it is needed: every vertex follows the bone nearest to it at that moment, so the
// pose at binding is the rest pose. BakeMesh writes the current pose into a mesh in the
// renderer's local space: each vertex is moved by its bones' motion since the bind (linear blend
// skinning). Without bones the mesh is baked as it is.

#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/render/mesh.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
 public:
  SkinnedMeshRenderer();
  ~SkinnedMeshRenderer() override;

  /// Authored: the primitive to draw when no mesh is set.
  PrimitiveShape shape = PrimitiveShape::Capsule;
  /// Authored: the primitive's extents.
  Vec3 size{0.6f, 1.8f, 0.6f};
  /// Authored: the bones, in the order the bone weights index them.
  std::vector<Ref<Transform>> bones;
  /// Authored, optional: the root of the skeleton (for front ends; skinning does not need it).
  Ref<Transform> rootBone;

  /// The bind-pose mesh (the primitive, bound on first use, when none was set).
  std::shared_ptr<const Mesh> GetSharedMesh() const;
  /// Uses `mesh`; when it has bone weights it must have one bind pose per bone of `bones`.
  void SetSharedMesh(std::shared_ptr<const Mesh> mesh) { sharedMesh_ = std::move(mesh); }

  /// Binds the primitive to the bones as they stand now (drops an earlier binding).
  void BindToBones();

  /// The current pose as a new mesh in the renderer's local space.
  std::shared_ptr<Mesh> BakeMesh() const;
  /// The current pose into `mesh` (its contents are replaced).
  void BakeMesh(Mesh& mesh) const;

 private:
  mutable std::shared_ptr<const Mesh> sharedMesh_;
};

}  // namespace engine
