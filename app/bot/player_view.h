#pragma once
// PlayerView: what a player sees of the game between two frames, for the autoplay bot. It answers
// two questions and changes nothing:
//   - where on the screen a tap would reach a given UI element (the element shows and nothing
//     that takes taps covers that point), through the event system's own dispatch rule;
//   - which shootable targets show through the main camera: on screen, in front of the camera,
//     and hit first by the ray that a tap at their screen point casts (the tap handler's ray:
//     150 units against the "Default" layer), so a tap there shoots them.
// The player's own character is no target.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui_system.h"
#include "game/weapons/shoot_target.h"

namespace engine {
class Collider;
}

namespace app {

/// A shootable target as the player sees it now.
struct SeenTarget {
  IShootTarget* target = nullptr;
  /// The enemy the target is a hit zone of, or the target itself: what one tap is meant to end.
  const engine::Object* owner = nullptr;
  /// True for a hit zone of an enemy; false for a prop or anything else.
  bool enemy = false;
  /// Where to tap (pixels from the bottom-left corner).
  engine::Vec2 screenPoint{0.0f};
  /// Distance in front of the camera.
  float depth = 0;
};

class PlayerView {
 public:
  static constexpr double kCandidateSeconds = 0.5;

  explicit PlayerView(engine::Engine& engine) : engine_(engine) {}

  /// Starts a look: forgets the last look's picture of the screen and, when `sceneLoads` (the
  /// engine's count of loaded scenes) tells of a new scene, lays its UI out (the frames lay the
  /// UI out after their updates, but a scene loaded at the end of a frame comes after that). Call
  /// before the queries of a look; nothing in the game may change until the look is over.
  void Refresh(int sceneLoads);

  /// A point inside `element`'s rectangle at which a tap reaches `element`'s own click handlers
  /// (the centre first, then points around it), or nothing when it is hidden or covered there.
  std::optional<engine::Vec2> TapPoint(const engine::SceneObject& element) const;
  /// Whether a tap at `point` reaches `element`'s click handlers.
  bool TapReaches(const engine::Vec2& point, const engine::SceneObject& element) const;
  /// The object whose click handlers a tap at `point` reaches, or null.
  engine::SceneObject* TapReceiver(const engine::Vec2& point) const;

  /// The targets that a tap can shoot now, in scene order. The candidates are found again when
  /// the hierarchy has changed, at most every kCandidateSeconds of game time (objects spawn and
  /// go all the time in a fight); what was destroyed meanwhile is skipped.
  std::vector<SeenTarget> ShootableTargets();

 private:
  /// The target as the player sees it now, if a tap can shoot it.
  std::optional<SeenTarget> See(const engine::Component& component, IShootTarget& target) const;

  const std::vector<engine::UiElement>& Screen() const;

  engine::Engine& engine_;
  // The UI elements as the screen shows them in this look, collected at its first query.
  mutable std::optional<std::vector<engine::UiElement>> screen_;
  int sceneLoads_ = -1;
  std::uint64_t revision_ = ~std::uint64_t{0};
  double candidatesFoundAt_ = 0;
  int candidatesScene_ = -1;
  std::vector<engine::Ref<engine::Component>> targets_;
};

}  // namespace app
