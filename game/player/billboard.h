#pragma once
// Billboard: keeps its scene object turned towards the live virtual camera, after every frame
// update. It injects the components of its own scene object at wake-up.

#include "engine/core/component.h"
#include "engine/core/ref.h"

class CamController;

class Billboard : public engine::Behaviour {
 public:
  void Inject(CamController* camController);
  void Awake() override;
  /// Looks at the live virtual camera's position; nothing without a controller or a live camera.
  void LateUpdate() override;

  CamController* GetCamController() const { return camController_.Get(); }

 private:
  engine::Ref<CamController> camController_;
};
