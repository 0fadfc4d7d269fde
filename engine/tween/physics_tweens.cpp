#include "engine/tween/physics_tweens.h"

#include "engine/physics/rigidbody.h"
#include "engine/tween/jump_tween_core.h"
#include "engine/tween/tweens.h"

namespace engine::tween {

// The getters and setters hold the body by pointer; a tween dies with its target, so they
// never run once the body is gone.

Tween BodyMove(Rigidbody& body, const Vec3& end, float duration) {
  Rigidbody* b = &body;
  return detail::PlayValue<Vec3>(
             body, [b] { return b->GetPosition(); }, [b](const Vec3& p) { b->MovePosition(p); },
             end, duration)
      .SetUpdate(UpdateType::Physics);
}

Tween BodyJump(Rigidbody& body, const Vec3& end, float height, int jumps, float duration) {
  Rigidbody* b = &body;
  return detail::Play(std::make_shared<detail::JumpTweenCore>(
                          [b] { return b->GetPosition(); },
                          [b](const Vec3& p) { b->MovePosition(p); }, end, height, jumps, duration),
                      body)
      .SetUpdate(UpdateType::Physics);
}

}  // namespace engine::tween
