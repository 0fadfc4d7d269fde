#pragma once
// Environment: the light and air of a scene, for a front end to draw with: a sun (a directional
// light that casts shadows), an ambient light that comes from the sky above and the ground below,
// a sky that fades from its top colour to the horizon's, and distance fog. Colours are authored
// as seen (sRGB); a front end lights in linear light and converts them.
//
// A front end uses the last enabled Environment on an active object of the loaded scene, in
// hierarchy order, so a level's environment wins over the main scene's default one.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Environment : public Behaviour {
 public:
  Environment();
  ~Environment() override;

  /// Authored: the direction toward the sun (need not be unit length; straight up without one).
  Vec3 sunDirection{-0.35f, 1.0f, -0.55f};
  Color sunColor{1.0f, 0.96f, 0.88f, 1.0f};
  float sunIntensity = 1.0f;
  /// Authored: the ambient light from above (also the sky's top) and from below.
  Color skyColor{0.42f, 0.6f, 0.85f, 1.0f};
  Color groundColor{0.35f, 0.33f, 0.3f, 1.0f};
  float ambientIntensity = 0.45f;
  /// Authored: the sky's colour at the horizon.
  Color horizonColor{0.78f, 0.85f, 0.92f, 1.0f};
  /// Authored: how dark a shadow is, 0 none to 1 no sunlight in it.
  float shadowStrength = 0.7f;
  /// Authored: fog colour and the distances from the camera where it begins and where it hides
  /// everything. No fog when the end is not beyond the start.
  Color fogColor{0.78f, 0.85f, 0.92f, 1.0f};
  float fogStart = 30.0f;
  float fogEnd = 140.0f;

  /// The unit direction toward the sun.
  Vec3 ToSun() const;
};

}  // namespace engine
