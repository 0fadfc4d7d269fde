#pragma once

namespace engine {

/// What a camera sees: vertical field of view in degrees and the clip planes in world units.
struct CameraLens {
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
};

}  // namespace engine
