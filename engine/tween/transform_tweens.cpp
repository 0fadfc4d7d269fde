/*
 * Makes tweens that read and write a transform through a getter and a setter. Plain values go to
 * detail::PlayValue; Euler rotations and jumps need more than a start and an end, so they build
 * their own core and hand it to detail::Play. Both ways pass the transform along as the tween's
 * target.
 */
#include "engine/tween/transform_tweens.h"

#include "engine/core/transform.h"
#include "engine/tween/jump_tween_core.h"
#include "engine/tween/rotation_tween_core.h"
#include "engine/tween/tweens.h"

namespace engine::tween {

// The getters and setters hold the transform by pointer; a tween dies with its target, so they
// never run once the transform is gone.

Tween Move(Transform& transform, const Vec3& end, float duration) {
  Transform* t = &transform;
  return detail::PlayValue<Vec3>(
      transform, [t] { return t->GetPosition(); }, [t](const Vec3& v) { t->SetPosition(v); }, end,
      duration);
}

// The end is relative to the parent, so a parent that moves meanwhile carries the object along,
// whereas Move still heads for its fixed world position.
Tween LocalMove(Transform& transform, const Vec3& end, float duration) {
  Transform* t = &transform;
  return detail::PlayValue<Vec3>(
      transform, [t] { return t->GetLocalPosition(); },
      [t](const Vec3& v) { t->SetLocalPosition(v); }, end, duration);
}

Tween Rotate(Transform& transform, const Vec3& endEuler, float duration, RotateMode mode) {
  Transform* t = &transform;
  // The end stays in Euler angles up to the core, because a quaternion cannot tell 720 degrees
  // from 0 and FastBeyond360 would lose its extra turns.
  return detail::Play(std::make_shared<detail::RotationTweenCore>(
                          [t] { return t->GetRotation(); },
                          [t](const Quat& q) { t->SetRotation(q); }, endEuler, duration, mode),
                      transform);
}

// Takes no RotateMode, since a quaternion end holds no count of full turns.
Tween Rotate(Transform& transform, const Quat& end, float duration) {
  Transform* t = &transform;
  return detail::PlayValue<Quat>(
      transform, [t] { return t->GetRotation(); }, [t](const Quat& q) { t->SetRotation(q); }, end,
      duration);
}

// Works as Rotate does with Euler angles, but reads and writes the rotation relative to the
// parent.
Tween LocalRotate(Transform& transform, const Vec3& endEuler, float duration, RotateMode mode) {
  Transform* t = &transform;
  return detail::Play(std::make_shared<detail::RotationTweenCore>(
                          [t] { return t->GetLocalRotation(); },
                          [t](const Quat& q) { t->SetLocalRotation(q); }, endEuler, duration, mode),
                      transform);
}

Tween LocalRotate(Transform& transform, const Quat& end, float duration) {
  Transform* t = &transform;
  return detail::PlayValue<Quat>(
      transform, [t] { return t->GetLocalRotation(); },
      [t](const Quat& q) { t->SetLocalRotation(q); }, end, duration);
}

Tween LocalScale(Transform& transform, const Vec3& end, float duration) {
  Transform* t = &transform;
  return detail::PlayValue<Vec3>(
      transform, [t] { return t->GetLocalScale(); }, [t](const Vec3& v) { t->SetLocalScale(v); },
      end, duration);
}

Tween LocalScale(Transform& transform, float end, float duration) {
  // All three axes get the same end, so a scale of (1, 2, 1) tweened to 2 ends at (2, 2, 2), with
  // y standing still.
  return LocalScale(transform, Vec3(end), duration);
}

Tween Jump(Transform& transform, const Vec3& end, float height, int jumps, float duration) {
  Transform* t = &transform;
  // Writes the whole world position, height included, so a Move on the same transform at the same
  // time would compete with it for each value.
  return detail::Play(std::make_shared<detail::JumpTweenCore>(
                          [t] { return t->GetPosition(); },
                          [t](const Vec3& p) { t->SetPosition(p); }, end, height, jumps, duration),
                      transform);
}

}  // namespace engine::tween
