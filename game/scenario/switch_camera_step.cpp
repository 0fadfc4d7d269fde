/*
 * Splits a play into two routes. Cut aims the camera, pushes it on the rig and completes within
 * the call, while Fly starts an animation and leaves completion to OnStateDone. The listener is
 * kept in flight_ so that the subscription is removed from the object it was made on.
 */
#include "game/scenario/switch_camera_step.h"

#include "engine/core/scene_object.h"

namespace CustomScenarioSteps {

void SwitchCameraStep::Inject(CamController* camController, PlayerCharacter* actor) {
  camController_ = camController;
  actor_ = actor;
}

void SwitchCameraStep::SwitchTo() {
  PlayInternal();
}

void SwitchCameraStep::LookAt(engine::Transform* target) {
  if (CamController* cams = camController_.Get()) cams->LookAt(target);
}

void SwitchCameraStep::LookAtNone() {
  if (CamController* cams = camController_.Get()) cams->LookAtNone();
}

void SwitchCameraStep::PlayInternal() {
  if (animated)
    Fly();
  else
    Cut();
}

void SwitchCameraStep::Fly() {
  engine::AnimationController* controller = animator.Get();
  if (controller == nullptr) {
    report_.Once(*this, "is animated but has no animator: it completes without a flight");
    Done();
    return;
  }
  // Drops the subscription of a flight still pending, which may sit on another animator's listener
  // if `animator` has changed since.
  StopListening();
  engine::SceneObject& object = controller->GetSceneObject();
  auto* listener = object.GetComponent<Misc::AnimatorDoneListener>();
  if (listener == nullptr) listener = &object.AddComponent<Misc::AnimatorDoneListener>();
  // Subscribed before the trigger is set, so that the end signal cannot come before the step
  // listens.
  listener->StateDone.Subscribe(this, &SwitchCameraStep::OnStateDone);
  flight_ = listener;
  controller->SetTrigger(flightTrigger);
}

void SwitchCameraStep::Cut() {
  engine::VirtualCamera* camera = vcam.Get();
  if (camera == nullptr) {
    report_.Once(*this, "has no vcam: it completes without a cut");
    Done();
    return;
  }
  // An unbound character or camera rig has been logged by the container.
  if (PlayerCharacter* player = actor_.Get()) {
    camera->SetFollow(&player->GetTransform());
    if (lookAtPlayer) camera->SetLookAt(&player->GetTransform());
  }
  // With lookAtPlayer set but no character bound, lookAt is still passed over and the camera keeps
  // the aim it had.
  if (!lookAtPlayer && lookAt) camera->SetLookAt(lookAt.Get());
  if (CamController* cams = camController_.Get()) cams->Push(camera);
  Done();
}

void SwitchCameraStep::OnStateDone() {
  // Unsubscribes before Done, since the completion callback may play this step again and the new
  // flight's subscription must survive.
  StopListening();
  Done();
}

void SwitchCameraStep::StopListening() {
  if (Misc::AnimatorDoneListener* listener = flight_.Get())
    listener->StateDone.Unsubscribe(this, &SwitchCameraStep::OnStateDone);
  flight_.Reset();
}

}  // namespace CustomScenarioSteps
