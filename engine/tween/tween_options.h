#pragma once
// The switches of a tween besides its easing: how it loops, in which phase it is updated and
// which clock it follows. Values are stable: content files may name them or give their numbers.

namespace engine::tween {

/// What a tween does at the end of a loop that is not its last.
enum class LoopType {
  /// Jumps back to the start value and plays forward again.
  Restart = 0,
  /// Plays back toward the start value, then forward again (back and forth).
  Yoyo = 1,
};

/// The frame phase a tween advances in.
enum class UpdateType {
  /// Once a frame, after the routines of the frame, by the frame's delta.
  Normal = 0,
  /// In every physics step, before the step's fixed-update calls, by the fixed step.
  Physics = 1,
};

/// The clock a tween follows in normal updates.
enum class TimeMode {
  /// Scaled time: slows down and stops with the time scale.
  Scaled = 0,
  /// Real time: independent of the time scale.
  Real = 1,
};

/// How a rotation tween turns toward its end rotation.
enum class RotateMode {
  /// The shortest way to the end orientation (never more than half a turn).
  Fast = 0,
  /// Interpolates the Euler angles from the current ones to the given ones, so an angle
  /// difference above 360 degrees gives full extra turns instead of the shortest way.
  FastBeyond360 = 1,
};

}  // namespace engine::tween
