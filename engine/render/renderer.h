#pragma once
// Renderer: the base of everything a front end draws: an enabled switch and the renderer's own
// materials (a front end draws submesh i with material i, the last one for the rest). A
// disabled renderer, or one on an inactive object, is not drawn.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace engine {

class Renderer : public Behaviour {
 public:
  ~Renderer() override;

  /// Authored: the renderer's materials (owned; never null entries once read).
  std::vector<std::shared_ptr<Material>> materials;

  const std::vector<std::shared_ptr<Material>>& GetMaterials() const { return materials; }
  void SetMaterials(std::vector<std::shared_ptr<Material>> list) { materials = std::move(list); }
  int GetMaterialCount() const { return static_cast<int>(materials.size()); }
  /// The first material, or null when there is none.
  Material* GetMaterial() const;
  /// Replaces the first material (appends when there is none).
  void SetMaterial(std::shared_ptr<Material> material);

  /// Whether a front end should draw it now: enabled, and on an object active in a scene.
  bool IsVisible() const { return IsActiveAndEnabled(); }

 protected:
  Renderer();
};

}  // namespace engine
