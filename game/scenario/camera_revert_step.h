#pragma once
// CameraRevertStep: goes back to the previous camera. While the step's component is enabled, a
// play pops the camera rig's stack (the camera below the top becomes live; a stack of one is
// left alone); the component is then disabled and the step completes at once. So a revert step
// pops at most once, however often it is played or Revert() is called; re-enabling it allows one
// more pop. Revert() does the same without completing. Stopping does nothing.

#include "engine/core/ref.h"
#include "game/player/cam_controller.h"
#include "game/scenario/scenario_step.h"

namespace CustomScenarioSteps {

class CameraRevertStep : public ScenarioEngine::ScenarioStep {
 public:
  void Inject(CamController* camController);

  /// Pops once while the component is enabled, then disables it (for authored callbacks).
  void Revert();

  CamController* GetCamController() const { return camController_.Get(); }

 protected:
  void PlayInternal() override;
  void StopImmediatelyInternal() override {}

 private:
  engine::Ref<CamController> camController_;
};

}  // namespace CustomScenarioSteps
