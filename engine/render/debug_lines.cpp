/*
 * Keeps a list of timed lines: DrawLine stamps each with an expiry in real time, and RunPhase
 * drops the expired ones.
 */
#include "engine/render/debug_lines.h"

#include <algorithm>

namespace engine {

DebugLines::DebugLines(Engine& engine) : engine_(engine) {}

DebugLines::~DebugLines() = default;

DebugLines& DebugLines::Current() {
  return Engine::Current().GetSystem<DebugLines>();
}

void DebugLines::DrawLine(const Vec3& from, const Vec3& to, const Color& color, float duration) {
  DebugLines& lines = Current();
  const double now = lines.engine_.GetClock().realTime;
  // A negative duration counts as 0.
  lines.lines_.push_back(DebugLine{from, to, color, now + std::max(0.0f, duration)});
}

void DebugLines::RunPhase(Phase phase) {
  if (phase != Phase::AfterLateUpdate || lines_.empty()) return;
  const double now = engine_.GetClock().realTime;
  // The comparison is strict, so a line drawn at 10.0 with duration 0 survives a prune at 10.0 and
  // goes at the next later time.
  std::erase_if(lines_, [now](const DebugLine& line) { return line.expiresAt < now; });
}

void DebugLines::OnSceneUnloading(Scene&) {
  lines_.clear();
}

}  // namespace engine
