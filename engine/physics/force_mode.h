#pragma once
// ForceMode: how Rigidbody::AddForce interprets its vector.

namespace engine {

enum class ForceMode {
  /// A continuous force (mass-dependent), applied over the next physics step.
  Force = 0,
  /// A continuous acceleration (mass ignored), applied over the next physics step.
  Acceleration = 1,
  /// An instant change of momentum (mass-dependent): velocity += vector / mass.
  Impulse = 2,
  /// An instant change of velocity (mass ignored): velocity += vector.
  VelocityChange = 3,
};

}  // namespace engine
