#pragma once
// DebugLines: lines drawn for the development view only. Game code adds a line with a colour and
// a lifetime; a front end that shows a development view draws Lines() every frame. Nothing in
// play reads them. A line lives for `duration` seconds of real time (a line of duration 0 drawn
// during a frame's updates is shown in that frame only); lines are pruned after LateUpdate and
// cleared when the scene unloads.

#include <vector>

#include "engine/core/math.h"
#include "engine/runtime/engine.h"

namespace engine {

struct DebugLine {
  Vec3 from{0.0f};
  Vec3 to{0.0f};
  Color color;
  /// Real time (seconds since start) after which the line is gone.
  double expiresAt = 0;
};

class DebugLines : public EngineSystem {
 public:
  explicit DebugLines(Engine& engine);
  ~DebugLines() override;

  /// The debug lines of the current engine (created on first use).
  static DebugLines& Current();

  /// Adds a line from `from` to `to` to the current engine's development view.
  static void DrawLine(const Vec3& from, const Vec3& to, const Color& color, float duration);

  /// The lines alive now, in the order they were drawn.
  const std::vector<DebugLine>& Lines() const { return lines_; }

  void RunPhase(Phase phase) override;
  void OnSceneUnloading(Scene& scene) override;

 private:
  Engine& engine_;
  std::vector<DebugLine> lines_;
};

}  // namespace engine
