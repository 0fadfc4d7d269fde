#pragma once
// Tween shortcuts for render data: colour and float properties of materials by name, and the
// colour of line renderers. Each tween drives its material (or line renderer) and dies silently
// with it. Values start from the property's value when the tween starts.

#include <string>

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace engine {
class Material;
class LineRenderer;
}  // namespace engine

namespace engine::tween {

/// Tweens the main colour ("_Color") of `material` to `end`.
Tween MaterialColor(Material& material, const Color& end, float duration);
/// Tweens the colour property `property` of `material` to `end`.
Tween MaterialColor(Material& material, const std::string& property, const Color& end,
                    float duration);
/// Tweens the alpha of the main colour of `material` to `alpha`, leaving red, green and blue.
Tween MaterialFade(Material& material, float alpha, float duration);
/// Tweens the alpha of the colour property `property` of `material` to `alpha`.
Tween MaterialFade(Material& material, const std::string& property, float alpha, float duration);
/// Tweens the float property `property` of `material` to `end`.
Tween MaterialFloat(Material& material, const std::string& property, float end, float duration);

// The same by property id (Material::PropertyToId), for callers that keep their ids in statics.
Tween MaterialColor(Material& material, int propertyId, const Color& end, float duration);
Tween MaterialFloat(Material& material, int propertyId, float end, float duration);

/// Tweens the colour of `line` (the main colour of its first material) to `end`.
Tween LineColor(LineRenderer& line, const Color& end, float duration);
/// Tweens the alpha of the colour of `line` to `alpha`, leaving red, green and blue.
Tween LineFade(LineRenderer& line, float alpha, float duration);

}  // namespace engine::tween
