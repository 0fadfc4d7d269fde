#pragma once
// CameraController: hands the camera rig's look-at and zoom operations to authored callbacks. It
// injects the components of its own scene object at wake-up.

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
  /// Zooms the rig onto `target` alone (a one-element list: a transform carrying a camera target
  /// group zooms onto that group). Nothing without a rig.
  void ZoomTo(engine::Transform* target);
  /// Back to the rig's default camera. Nothing without a rig.
  void ZoomOut();

  CamController* GetCamController() const { return camController_.Get(); }

 private:
  engine::Ref<CamController> camController_;
};

}  // namespace SplineScenario
