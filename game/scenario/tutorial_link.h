#pragma once
// TutorialLink: connects a level's authored callbacks to the scene's tutorial overlay. On the
// first level, Show calls the `show` listeners and points the overlay at a world object; on
// later levels it calls the `bypass` listeners instead. The overlay's tap reaches the link while
// it is enabled and its object active: the link then calls its `done` listeners and disables
// itself, so it answers one tap in its life. A tap while the link is disabled or its object
// inactive leaves it listening for a later one. PlayerShootHack lets the first level fire the
// player's weapon at a given object as if the player had tapped it.
//
// It injects itself at wake-up (it lives in spawned level copies).

#include <memory>

#include "engine/core/callback_list.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "game/injection/auto_inject_target.h"
#include "game/level_flow/progress_holder.h"
#include "game/player/player_character.h"
#include "game/scenario/tutorial.h"

namespace SplineScenario {

class TutorialLink : public kantrel::AutoInjectTarget {
 public:
  // ---- authored -----------------------------------------------------------------------------
  /// Called when the tutorial is shown (first level).
  engine::CallbackList show;
  /// Called once the player has tapped the overlay.
  engine::CallbackList done;
  /// Called instead of `show` when the tutorial is not due (later levels).
  engine::CallbackList bypass;

  /// Keeps the three and listens to the overlay's Done. Injecting again moves the subscription
  /// to the new overlay instead of adding a second one.
  void Inject(Ui::Tutorial* tutorial, PlayerCharacter* actor,
              std::shared_ptr<Velmora::Leveling::ProgressHolder> progress);

  /// First level (CurrentGlobalLevelIndex below 2): `show`, then the overlay points at `point`.
  /// Later levels, or without a progress holder: `bypass` only.
  void Show(engine::Transform* point);
  /// First level (CurrentGlobalLevelIndex at most 1) with an enabled player: the player shoots
  /// the shoot target on `target` or its nearest ancestor. Otherwise nothing.
  void PlayerShootHack(engine::Transform* target);

  Ui::Tutorial* GetTutorial() const { return tutorial_.Get(); }
  PlayerCharacter* Actor() const { return actor_.Get(); }
  const std::shared_ptr<Velmora::Leveling::ProgressHolder>& Progress() const { return progress_; }

  void OnDestroy() override;

 private:
  void OnTutorialDone();
  void StopListening();

  engine::Ref<Ui::Tutorial> tutorial_;
  engine::Ref<PlayerCharacter> actor_;
  std::shared_ptr<Velmora::Leveling::ProgressHolder> progress_;
};

}  // namespace SplineScenario
