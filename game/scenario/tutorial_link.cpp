/*
 * Gates the tutorial by the global level index and turns the overlay's Done into the level's own
 * callbacks. Inject makes the subscription, which ends with the first accepted tap or with the
 * link's destruction.
 */
#include "game/scenario/tutorial_link.h"

#include "engine/core/scene_object.h"

namespace SplineScenario {

void TutorialLink::Inject(Ui::Tutorial* tutorial, PlayerCharacter* actor,
                          std::shared_ptr<Velmora::Leveling::ProgressHolder> progress) {
  // Injecting the same overlay again leaves the subscription as it is, so a link that has already
  // answered its tap is not subscribed anew.
  if (!(tutorial_ == tutorial)) {
    StopListening();
    tutorial_ = tutorial;
    if (tutorial != nullptr) tutorial->Done.Subscribe(this, &TutorialLink::OnTutorialDone);
  }
  actor_ = actor;
  progress_ = std::move(progress);
}

void TutorialLink::Show(engine::Transform* point) {
  // Index 1 still shows the tutorial and index 2 takes the bypass, the same limit as in
  // PlayerShootHack.
  if (progress_ != nullptr && progress_->CurrentGlobalLevelIndex() < 2) {
    show.Invoke();
    tutorial_->Point(point);
  } else {
    bypass.Invoke();
  }
}

void TutorialLink::PlayerShootHack(engine::Transform* target) {
  if (progress_ == nullptr || progress_->CurrentGlobalLevelIndex() > 1) return;
  PlayerCharacter* actor = actor_.Get();
  if (actor != nullptr && actor->Enabled()) actor->ShootHack(target);
}

void TutorialLink::OnTutorialDone() {
  if (!IsEnabled() || !GetSceneObject().IsActiveInHierarchy()) return;
  // Unsubscribes before the listeners run, so that a Done raised from one of them is not answered
  // again.
  StopListening();
  done.Invoke();
  SetEnabled(false);
}

void TutorialLink::StopListening() {
  if (Ui::Tutorial* tutorial = tutorial_.Get())
    tutorial->Done.Unsubscribe(this, &TutorialLink::OnTutorialDone);
}

void TutorialLink::OnDestroy() {
  StopListening();
}

}  // namespace SplineScenario
