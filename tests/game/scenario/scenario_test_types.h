#pragma once
// Steps, timed steps and a composition root for the scenario tests and the authored test scene.
// Registered once per process in the module "Tests.Scenario".

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/task.h"
#include "game/injection/base_injector_setup.h"
#include "game/scenario/abortable_scenario_step.h"
#include "game/scenario/async_scenario_step.h"
#include "game/scenario/scenario_step.h"

namespace scenario_test {

inline constexpr const char* kModule = "Tests.Scenario";

/// What happened, in order ("A:play", "A:end", ...).
std::vector<std::string>& Journal();

/// Completes inside its own Play.
class InstantStep : public ScenarioEngine::ScenarioStep {
 public:
  int plays = 0;

 protected:
  void PlayInternal() override;
  void StopImmediatelyInternal() override {}
};

/// Completes, breaks off or reruns when the test says so.
class ManualStep : public ScenarioEngine::ScenarioStep {
 public:
  int plays = 0;
  int stops = 0;
  void Complete() { Done(); }
  void BreakOff() { SignalBreak(); }
  void FireAndReset() { FireAndResetCompleteEvent(); }
  /// Runs PlayInternal directly, as the public rerun operations of some steps do.
  void Rerun() { PlayInternal(); }

 protected:
  void PlayInternal() override;
  void StopImmediatelyInternal() override;
};

/// Completes after `frames` updates of its play (authored).
class FrameStep : public ScenarioEngine::ScenarioStep {
 public:
  int frames = 1;
  void Update() override;

 protected:
  void PlayInternal() override;
  void StopImmediatelyInternal() override { left_ = -1; }

 private:
  int left_ = -1;
};

/// Something the test composition root binds for steps to receive.
class Stage {
 public:
  std::string name = "stage";
};

/// Receives the stage through its own Inject and completes at once with its name in the journal.
class StageStep : public ScenarioEngine::ScenarioStep {
 public:
  std::shared_ptr<Stage> stage;
  int injections = 0;
  void Inject(std::shared_ptr<Stage> s) {
    stage = std::move(s);
    ++injections;
  }

 protected:
  void PlayInternal() override;
  void StopImmediatelyInternal() override {}
};

/// An abortable step that records its abort requests; with `doneOnAbort` it completes on abort.
class RecordingAbortable : public CustomScenarioSteps::AbortableScenarioStep {
 public:
  bool doneOnAbort = false;
  std::vector<bool> aborts;
  int plays = 0;
  void Complete() { Done(); }

 protected:
  void PlayInternal() override { ++plays; }
  void StopImmediatelyInternal() override {}
  void OnAbortRequest(bool win) override;
};

/// A timed step completed or failed by hand.
class ManualTimedStep : public ScenarioEngine::AsyncScenarioStep {
 public:
  /// When set, runs complete with this source instead of the step's own.
  std::shared_ptr<engine::TaskSource> external;
  int plays = 0;
  int stops = 0;
  void Finish();
  void Fail(const std::string& message);
  bool Playing() const { return IsPlaying(); }

 protected:
  engine::Task PlayInternal() override;
  void StopImmediatelyInternal() override { ++stops; }

 private:
  std::vector<engine::TaskSource> runs_;
};

/// A timed step that waits `seconds` of scaled time (authored).
class WaitStep : public ScenarioEngine::AsyncScenarioStep {
 public:
  float seconds = 1;
  std::string label = "wait";

 protected:
  engine::Task PlayInternal() override;
  void StopImmediatelyInternal() override {}
};

/// Binds the level completion handler and the stage.
class TestCompositionRoot : public kantrel::BaseInjectorSetup {
 public:
  std::string stageName = "stage";

 protected:
  void BuildSetup() override;
};

void RegisterTestTypes();

}  // namespace scenario_test
