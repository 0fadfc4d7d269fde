// Routines: every awaitable, ending with the owner, scaled against real time.

#include <gtest/gtest.h>

#include "engine/runtime/routine.h"
#include "engine/runtime/task.h"
#include "engine/runtime/time.h"
#include "tests/support/engine_test.h"

namespace {

using engine::Routine;

// Has no behaviour of its own; it only serves as the owner that routines are started on.
class Runner : public engine::Behaviour {};

class RoutineTest : public testing_support::EngineTest {
 protected:
  Runner& MakeRunner(const std::string& name = "runner") {
    return Create(name).AddComponent<Runner>();
  }
};

// Counts before it waits, so starting it gives 1 and each later frame adds one: three frames make
// 4. The loop has no exit, so it ends only when something outside ends it.
Routine CountFrames(int* counter) {
  for (;;) {
    ++*counter;
    co_await engine::NextFrame();
  }
}

TEST_F(RoutineTest, RunsAtOnceThenOncePerFrame) {
  auto& runner = MakeRunner();
  int count = 0;
  engine::StartRoutine(runner, CountFrames(&count));
  EXPECT_EQ(count, 1);
  Frames(3);
  EXPECT_EQ(count, 4);
}

Routine WaitScaled(double seconds, bool* done) {
  co_await engine::Seconds(seconds);
  *done = true;
}
Routine WaitReal(double seconds, bool* done) {
  co_await engine::RealSeconds(seconds);
  *done = true;
}

// At scale 0.5 a scaled second lasts two real ones. After 1.05 s the real wait is over while the
// scaled clock stands at 0.525; another 1.0 s brings it to 1.025. The unqualified Seconds here is
// the fixture's helper that runs frames, not the awaitable engine::Seconds.
TEST_F(RoutineTest, SecondsFollowTheTimeScaleAndRealSecondsDoNot) {
  auto& runner = MakeRunner();
  engine::Time::SetTimeScale(0.5f);
  bool scaled = false, real = false;
  engine::StartRoutine(runner, WaitScaled(1.0, &scaled));
  engine::StartRoutine(runner, WaitReal(1.0, &real));
  Seconds(1.05);
  EXPECT_TRUE(real);
  EXPECT_FALSE(scaled);
  Seconds(1.0);
  EXPECT_TRUE(scaled);
}

// The gate is taken by value so that it lives in the coroutine's own frame: the temporary passed
// by the caller is gone long before Until asks it. The vector is only pointed to and must outlive
// the routine.
Routine Sequence(std::vector<std::string>* out, std::function<bool()> gate) {
  out->push_back("begin");
  co_await engine::EndOfFrame();
  out->push_back("end of frame");
  co_await engine::PhysicsStep();
  out->push_back("physics step");
  co_await engine::Until(std::move(gate));
  out->push_back("gate open");
}

TEST_F(RoutineTest, EndOfFramePhysicsStepAndUntil) {
  auto& runner = MakeRunner();
  std::vector<std::string> out;
  bool open = false;
  // Captures the flag by reference, so setting it later opens the gate for the waiting routine.
  engine::StartRoutine(runner, Sequence(&out, [&] { return open; }));
  EXPECT_EQ(out.size(), 1u);
  Frames(1);  // end of frame
  EXPECT_EQ(out.back(), "end of frame");
  Frames(2);  // 1/60 s frames: a 0.02 s physics step runs by the second frame
  EXPECT_EQ(out.back(), "physics step");
  Frames(3);
  EXPECT_EQ(out.back(), "physics step");
  open = true;
  Frames(1);
  EXPECT_EQ(out.back(), "gate open");
}

// As a local of a coroutine it is destroyed with the coroutine's frame, which tells a routine that
// was really torn down from one that is merely no longer resumed.
struct Flag {
  bool* destroyed;
  ~Flag() { *destroyed = true; }
};

Routine Forever(bool* destroyed, int* ticks) {
  Flag flag{destroyed};
  for (;;) {
    ++*ticks;
    co_await engine::NextFrame();
  }
}

TEST_F(RoutineTest, EndsWhenItsOwnerIsDeactivatedOrDestroyed) {
  bool gone1 = false, gone2 = false;
  int ticks1 = 0, ticks2 = 0;
  auto& a = MakeRunner("a");
  auto& b = MakeRunner("b");
  engine::StartRoutine(a, Forever(&gone1, &ticks1));
  engine::StartRoutine(b, Forever(&gone2, &ticks2));
  Frames(1);
  // Deactivation tears the routine down inside this call: the flag is checked before another frame
  // runs. The destroyed owner below is given a frame first.
  a.GetSceneObject().SetActive(false);
  EXPECT_TRUE(gone1);
  engine::Destroy(&b.GetSceneObject());
  Frames(1);
  EXPECT_TRUE(gone2);
  const int t1 = ticks1, t2 = ticks2;
  Frames(3);
  EXPECT_EQ(ticks1, t1);
  EXPECT_EQ(ticks2, t2);
}

// Only the behaviour is disabled and its object stays active, so counting goes on: 1 at the start
// plus 2 frames.
TEST_F(RoutineTest, DisablingTheBehaviourKeepsItsRoutines) {
  auto& a = MakeRunner();
  int count = 0;
  engine::StartRoutine(a, CountFrames(&count));
  a.SetEnabled(false);
  Frames(2);
  EXPECT_EQ(count, 3);
}

TEST_F(RoutineTest, StopEndsOneRoutine) {
  auto& a = MakeRunner();
  int count = 0;
  auto handle = engine::StartRoutine(a, CountFrames(&count));
  EXPECT_TRUE(handle.IsRunning());
  handle.Stop();
  EXPECT_FALSE(handle.IsRunning());
  Frames(2);
  EXPECT_EQ(count, 1);
}

TEST_F(RoutineTest, InactiveOwnerRefusesToStart) {
  auto& a = MakeRunner();
  a.GetSceneObject().SetActive(false);
  int count = 0;
  // The body must not run even as far as its first wait, so the count stays 0. The caller still
  // gets a handle it can ask.
  auto handle = engine::StartRoutine(a, CountFrames(&count));
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(log_.CountContaining("inactive"), 1);
}

// Awaiting a failed task rethrows its exception at the co_await, so the routine can handle it with
// an ordinary catch.
Routine AwaitTask(engine::Task task, std::string* out) {
  try {
    co_await std::move(task);
    *out = "completed";
  } catch (const std::exception& e) {
    *out = e.what();
  }
}

TEST_F(RoutineTest, AwaitsATaskAndSeesItsFailure) {
  auto& a = MakeRunner();
  engine::TaskSource ok, bad;
  std::string r1, r2;
  engine::StartRoutine(a, AwaitTask(ok.GetTask(), &r1));
  engine::StartRoutine(a, AwaitTask(bad.GetTask(), &r2));
  EXPECT_TRUE(r1.empty());
  // Completing a source resumes the waiting routine within the call, so both results can be read
  // without running a frame.
  ok.SetResult();
  bad.SetException(std::make_exception_ptr(std::runtime_error("step failed")));
  EXPECT_EQ(r1, "completed");
  EXPECT_EQ(r2, "step failed");
}

Routine Throws() {
  // Waits first, so the exception comes out of a resumption by the frame loop and not out of
  // StartRoutine.
  co_await engine::NextFrame();
  throw std::runtime_error("routine broke");
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineAndIsLogged) {
  auto& a = MakeRunner();
  engine::StartRoutine(a, Throws());
  // The first frame reaches the throw; the second shows that the ended routine is not resumed or
  // logged again.
  Frames(2);
  EXPECT_EQ(log_.Count("routine broke"), 1);
  EXPECT_EQ(a.RunningRoutineCount(), 0);
}

}  // namespace
