/*
 * Binds a primitive mesh to bones and bakes the bones' current pose into a plain mesh. BindToBones
 * records where each bone stands relative to the renderer; BakeMesh combines that record with the
 * bones' present transforms.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include <limits>

namespace engine {

SkinnedMeshRenderer::SkinnedMeshRenderer() = default;
SkinnedMeshRenderer::~SkinnedMeshRenderer() = default;

void SkinnedMeshRenderer::BindToBones() {
  auto mesh = BuildPrimitiveMesh(shape, size);
  const Mat4 toWorld = GetTransform().LocalToWorldMatrix();
  if (!bones.empty()) {
    mesh->bindPoses.resize(bones.size(), Mat4(1.0f));
    // A bind pose takes a vertex from the renderer's space into the bone's space as it is now. A
    // missing bone keeps the identity.
    for (size_t b = 0; b < bones.size(); ++b)
      if (Transform* bone = bones[b].Get())
        mesh->bindPoses[b] = bone->WorldToLocalMatrix() * toWorld;
    mesh->boneWeights.resize(mesh->vertices.size());
    for (size_t v = 0; v < mesh->vertices.size(); ++v) {
      const Vec3 world = Vec3(toWorld * Vec4(mesh->vertices[v], 1.0f));
      float best = std::numeric_limits<float>::max();
      for (size_t b = 0; b < bones.size(); ++b) {
        Transform* bone = bones[b].Get();
        if (bone == nullptr) continue;
        const Vec3 d = bone->GetPosition() - world;
        const float distance = glm::dot(d, d);
        // The strict comparison gives a tie to the bone with the lower index.
        if (distance < best) {
          best = distance;
          mesh->boneWeights[v].bone[0] = static_cast<int>(b);
        }
      }
    }
  }
  sharedMesh_ = std::move(mesh);
}

std::shared_ptr<const Mesh> SkinnedMeshRenderer::GetSharedMesh() const {
  // Binding happens once: later changes to shape, size or bones take effect only after another
  // BindToBones.
  if (!sharedMesh_) const_cast<SkinnedMeshRenderer*>(this)->BindToBones();
  return sharedMesh_;
}

std::shared_ptr<Mesh> SkinnedMeshRenderer::BakeMesh() const {
  auto mesh = std::make_shared<Mesh>();
  BakeMesh(*mesh);
  return mesh;
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
  const std::shared_ptr<const Mesh> source = GetSharedMesh();
  out.name = source->name + " (baked)";
  out.vertices = source->vertices;
  out.normals = source->normals;
  out.triangles = source->triangles;
  out.boneWeights.clear();
  out.bindPoses.clear();
  if (source->boneWeights.empty() || bones.empty()) return;

  // Skin matrix of each bone: from the mesh as bound, through the bone's motion since then,
  // back into the renderer's space as it stands now. A bone that is gone stays as bound.
  const Mat4 fromWorld = GetTransform().WorldToLocalMatrix();
  // With the renderer at the origin and a bone bound at x = 1, a vertex at 1.5 lies at 0.5 in the
  // bone's space; once the bone moves to x = 3 it bakes to 3.5.
  std::vector<Mat4> skin(bones.size(), Mat4(1.0f));
  for (size_t b = 0; b < bones.size() && b < source->bindPoses.size(); ++b)
    if (Transform* bone = bones[b].Get())
      skin[b] = fromWorld * bone->LocalToWorldMatrix() * source->bindPoses[b];

  for (size_t v = 0; v < out.vertices.size() && v < source->boneWeights.size(); ++v) {
    const BoneWeight& w = source->boneWeights[v];
    Vec3 p(0.0f);
    Vec3 n(0.0f);
    for (int k = 0; k < 4; ++k) {
      if (w.weight[k] == 0) continue;
      const int b = w.bone[k];
      const Mat4& m =
          b >= 0 && b < static_cast<int>(skin.size()) ? skin[static_cast<size_t>(b)] : Mat4(1.0f);
      // Weights are not normalised here, so they should sum to 1. Normals use w = 0, which leaves
      // out translation.
      p += w.weight[k] * Vec3(m * Vec4(source->vertices[v], 1.0f));
      if (v < source->normals.size()) n += w.weight[k] * Vec3(m * Vec4(source->normals[v], 0.0f));
    }
    out.vertices[v] = p;
    if (v < out.normals.size()) out.normals[v] = math::SafeNormalize(n);
  }
}

}  // namespace engine
