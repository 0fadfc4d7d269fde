/*
 * Gives the scenario tests steps whose endings they can steer: at once, after a number of updates,
 * after a wait on the clock, or when a test asks for it. The steps write their events into one
 * shared journal, from which tests read the order of things across objects. Callback steps end
 * through Done, timed steps through the task they return. RegisterTestTypes has to run before a
 * scene file can use these types.
 */
#include "tests/game/scenario/scenario_test_types.h"

#include <mutex>
#include <stdexcept>

#include "engine/reflect/type_registry.h"
#include "engine/runtime/routine.h"
#include "game/injection/injector.h"
#include "game/level_flow/level_completion_handler.h"

namespace scenario_test {

std::vector<std::string>& Journal() {
  // Shared by the whole process, so the fixture clears it before each test.
  static std::vector<std::string> journal;
  return journal;
}

void InstantStep::PlayInternal() {
  ++plays;
  Journal().push_back(GetName() + ":play");
  Done();
}

void ManualStep::PlayInternal() {
  ++plays;
  Journal().push_back(GetName() + ":play");
}

void ManualStep::StopImmediatelyInternal() {
  ++stops;
  Journal().push_back(GetName() + ":stop");
}

void FrameStep::PlayInternal() {
  Journal().push_back(GetName() + ":play");
  left_ = frames;
}

void FrameStep::Update() {
  // With frames = 3 the count goes 3, 2, 1 and the third update completes; 0 completes at the
  // first update, just as 1 does. A negative count means idle and is left alone.
  if (left_ < 0 || --left_ > 0) return;
  // Reset before Done, whose callback may play this step again and set a new count.
  left_ = -1;
  Journal().push_back(GetName() + ":done");
  Done();
}

void StageStep::PlayInternal() {
  Journal().push_back(GetName() + ":" + (stage ? stage->name : "no stage"));
  Done();
}

void RecordingAbortable::OnAbortRequest(bool win) {
  aborts.push_back(win);
  Journal().push_back(GetName() + ":abort");
  if (doneOnAbort) Done();
}

engine::Task ManualTimedStep::PlayInternal() {
  ++plays;
  Journal().push_back(GetName() + ":play");
  // A run on the external source is settled by whoever holds that source; Finish and Fail do not
  // reach it.
  if (external) return external->GetTask();
  runs_.emplace_back();
  return runs_.back().GetTask();
}

void ManualTimedStep::Finish() {
  // SetResult tells whether it settled the run, so runs already settled are skipped and the oldest
  // pending one ends; with none pending nothing happens.
  for (auto& run : runs_)
    if (run.SetResult()) return;
}

void ManualTimedStep::Fail(const std::string& message) {
  for (auto& run : runs_)
    if (run.SetException(std::make_exception_ptr(std::runtime_error(message)))) return;
}

engine::Task WaitStep::PlayInternal() {
  // Copied into the frame: the step may be gone when the wait ends.
  const std::string name = label;
  Journal().push_back(name + ":start");
  // The member is read before the coroutine suspends, and no member is used afterwards.
  co_await engine::Seconds(seconds);
  Journal().push_back(name + ":end");
}

void TestCompositionRoot::BuildSetup() {
  kantrel::Injector::Bind<LevelCompletionHandler>(std::make_shared<LevelCompletionHandler>());
  auto stage = std::make_shared<Stage>();
  stage->name = stageName;
  kantrel::Injector::Bind<Stage>(stage);
}

void RegisterTestTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
    using ScenarioEngine::AsyncScenarioStep;
    using ScenarioEngine::ScenarioStep;
    engine::TypeRegistry& reg = engine::TypeRegistry::Global();
    // The fixture passes this same module to the injector.
    reg.SetModule(kModule);
    reg.Class<Stage>("Tests.Stage");
    reg.Component<InstantStep>("Tests.InstantStep").Base<ScenarioStep>();
    reg.Component<ManualStep>("Tests.ManualStep")
        .Base<ScenarioStep>()
        .Method("Complete", &ManualStep::Complete);
    reg.Component<FrameStep>("Tests.FrameStep")
        .Base<ScenarioStep>()
        .Field("frames", &FrameStep::frames);
    reg.Component<StageStep>("Tests.StageStep").Base<ScenarioStep>().Inject(&StageStep::Inject);
    reg.Component<RecordingAbortable>("Tests.RecordingAbortable")
        .Base<CustomScenarioSteps::AbortableScenarioStep>()
        .Field("doneOnAbort", &RecordingAbortable::doneOnAbort);
    reg.Component<ManualTimedStep>("Tests.ManualTimedStep").Base<AsyncScenarioStep>();
    reg.Component<WaitStep>("Tests.WaitStep")
        .Base<AsyncScenarioStep>()
        .Field("seconds", &WaitStep::seconds)
        .Field("label", &WaitStep::label);
    reg.Component<TestCompositionRoot>("Tests.TestCompositionRoot")
        .Base<kantrel::BaseInjectorSetup>()
        .Field("stageName", &TestCompositionRoot::stageName);
  });
}

}  // namespace scenario_test
