/*
 * Reads and replaces the front entry of the materials list, treating it as the main material;
 * later entries stay untouched.
 */
#include "engine/render/renderer.h"

namespace engine {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

Material* Renderer::GetMaterial() const {
  return materials.empty() ? nullptr : materials.front().get();
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
  if (materials.empty())
    materials.push_back(std::move(material));
  else
    materials.front() = std::move(material);
}

}  // namespace engine
