#pragma once
// Time: the frame clock. Scaled time follows the time scale; real time does not. Physics steps
// run at a fixed 0.02 s of scaled time. Reads go to the running engine's clock.

namespace engine {

struct Clock {
  double time = 0;          // scaled time since start
  double realTime = 0;      // real time since start
  float deltaTime = 0;      // scaled delta of this frame (the fixed step inside physics steps)
  float realDeltaTime = 0;  // real delta of this frame
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  double fixedTime = 0;  // scaled time of the last physics step
  double fixedAccumulator = 0;
  long long frameCount = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  /// Scaled delta of the current frame (the fixed step while a physics step runs).
  static float DeltaTime();
  /// Real (unscaled) delta of the current frame.
  static float UnscaledDeltaTime();
  static float FixedDeltaTime();
  /// Scaled time since start.
  static double Now();
  /// Real time since start.
  static double RealtimeSinceStartup();
  static float TimeScale();
  static void SetTimeScale(float scale);
  static long long FrameCount();
};

}  // namespace engine
