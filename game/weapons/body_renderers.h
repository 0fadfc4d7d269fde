#pragma once
// BodyRenderers: what the damage effects recolour on an enemy: every mesh renderer of the object
// and its active descendants, then every skinned mesh of the same, each group in hierarchy
// order.

#include <vector>

namespace engine {
class Renderer;
class SceneObject;
}  // namespace engine

namespace Weapon::AmmoEffects {

std::vector<engine::Renderer*> BodyRenderers(const engine::SceneObject& body);

}  // namespace Weapon::AmmoEffects
