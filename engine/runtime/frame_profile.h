#pragma once
// FrameProfile: the wall-clock time one frame of Engine::Step spent in each of its sections, for
// development views and benchmarks. Measured only while the engine's profiling is on; the
// figures are never read by game code, so a run stays a function of its inputs.

#include <array>

namespace engine {

enum class FrameSection {
  Physics,
  Input,
  Start,
  Update,
  Routines,
  Tweens,
  Animation,
  LateUpdate,
  AfterLateUpdate,
  Draw,
  EndOfFrame,
  Destroy,
  SceneLoad,
};

struct FrameProfile {
  static constexpr int kSectionCount = static_cast<int>(FrameSection::SceneLoad) + 1;

  /// Seconds spent in each section, indexed by FrameSection.
  std::array<double, kSectionCount> seconds{};

  double Seconds(FrameSection section) const { return seconds[static_cast<int>(section)]; }
  double Total() const;
  /// A short label of the section ("Physics", "LateUpdate", ...).
  static const char* Name(FrameSection section);
};

}  // namespace engine
