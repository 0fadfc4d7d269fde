#include "game/scenario/camera_revert_step.h"

namespace CustomScenarioSteps {

void CameraRevertStep::Inject(CamController* camController) {
  camController_ = camController;
}

void CameraRevertStep::Revert() {
  if (IsEnabled()) {
    // An unbound camera rig has been logged by the container.
    if (CamController* cams = camController_.Get()) cams->Pop();
  }
  SetEnabled(false);
}

void CameraRevertStep::PlayInternal() {
  Revert();
  Done();
}

}  // namespace CustomScenarioSteps
