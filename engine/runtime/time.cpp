/*
 * Answers the static Time calls from the clock of the current engine and keeps no state of its
 * own.
 */
#include "engine/runtime/time.h"

#include "engine/runtime/engine.h"

namespace engine {

float Time::DeltaTime() {
  return Engine::Current().GetClock().deltaTime;
}
float Time::UnscaledDeltaTime() {
  const Clock& c = Engine::Current().GetClock();
  // Inside a physics step the step length takes the place of the real frame delta.
  return c.inFixedStep ? c.fixedDeltaTime : c.realDeltaTime;
}
float Time::FixedDeltaTime() {
  return Engine::Current().GetClock().fixedDeltaTime;
}
double Time::Now() {
  return Engine::Current().GetClock().time;
}
double Time::RealtimeSinceStartup() {
  return Engine::Current().GetClock().realTime;
}
float Time::TimeScale() {
  return Engine::Current().GetClock().timeScale;
}
void Time::SetTimeScale(float scale) {
  // A negative scale is stored as 0, so -1 becomes 0.
  Engine::Current().GetClock().timeScale = scale < 0 ? 0 : scale;
}
long long Time::FrameCount() {
  return Engine::Current().GetClock().frameCount;
}

}  // namespace engine
