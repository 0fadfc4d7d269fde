#pragma once
// CameraController: hands the camera rig's look-at operations to authored callbacks. It injects
// the components of its own scene object at wake-up.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

class CamController;

namespace SplineScenario {

class CameraController : public engine::Behaviour {
 public:
  void Inject(CamController* camController);
  void Awake() override;

  /// Pass through to the camera rig.
  void LookAt(engine::Transform* target);
  void LookAtNone();

  CamController* GetCamController() const { return camController_.Get(); }

 private:
  engine::Ref<CamController> camController_;
};

}  // namespace SplineScenario
