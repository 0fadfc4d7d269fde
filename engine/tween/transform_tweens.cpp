#include "engine/tween/transform_tweens.h"

#include "engine/core/transform.h"
#include "engine/tween/rotation_tween_core.h"
#include "engine/tween/tweens.h"

namespace engine::tween {

namespace {

// The lambdas hold the transform by pointer; the core's target check keeps them from running
// once the transform is gone.
Tween Drive(std::shared_ptr<detail::TweenCore> core, const Transform& transform) {
  core->target = transform.Control();
  return detail::Play(std::move(core));
}

template <class T>
std::shared_ptr<detail::TweenCore> Value(std::function<T()> get, std::function<void(const T&)> set,
                                         const T& end, float duration) {
  return std::make_shared<detail::ValueTweenCore<T>>(std::move(get), std::move(set), end, duration);
}

}  // namespace

Tween Move(Transform& transform, const Vec3& end, float duration) {
  Transform* t = &transform;
  return Drive(Value<Vec3>([t] { return t->GetPosition(); },
                           [t](const Vec3& v) { t->SetPosition(v); }, end, duration),
               transform);
}

Tween LocalMove(Transform& transform, const Vec3& end, float duration) {
  Transform* t = &transform;
  return Drive(Value<Vec3>([t] { return t->GetLocalPosition(); },
                           [t](const Vec3& v) { t->SetLocalPosition(v); }, end, duration),
               transform);
}

Tween Rotate(Transform& transform, const Vec3& endEuler, float duration, RotateMode mode) {
  Transform* t = &transform;
  return Drive(std::make_shared<detail::RotationTweenCore>(
                   [t] { return t->GetRotation(); }, [t](const Quat& q) { t->SetRotation(q); },
                   endEuler, duration, mode),
               transform);
}

Tween Rotate(Transform& transform, const Quat& end, float duration) {
  Transform* t = &transform;
  return Drive(Value<Quat>([t] { return t->GetRotation(); },
                           [t](const Quat& q) { t->SetRotation(q); }, end, duration),
               transform);
}

Tween LocalRotate(Transform& transform, const Vec3& endEuler, float duration, RotateMode mode) {
  Transform* t = &transform;
  return Drive(std::make_shared<detail::RotationTweenCore>(
                   [t] { return t->GetLocalRotation(); },
                   [t](const Quat& q) { t->SetLocalRotation(q); }, endEuler, duration, mode),
               transform);
}

Tween LocalRotate(Transform& transform, const Quat& end, float duration) {
  Transform* t = &transform;
  return Drive(Value<Quat>([t] { return t->GetLocalRotation(); },
                           [t](const Quat& q) { t->SetLocalRotation(q); }, end, duration),
               transform);
}

Tween LocalScale(Transform& transform, const Vec3& end, float duration) {
  Transform* t = &transform;
  return Drive(Value<Vec3>([t] { return t->GetLocalScale(); },
                           [t](const Vec3& v) { t->SetLocalScale(v); }, end, duration),
               transform);
}

Tween LocalScale(Transform& transform, float end, float duration) {
  return LocalScale(transform, Vec3(end), duration);
}

}  // namespace engine::tween
