/*
 * Bends a chain of bones so that its end bone reaches an aim point, by repeated backward and
 * forward passes over the bone positions. Init records the rest pose: bone lengths, directions and
 * rotations relative to the root above the chain. Every LateUpdate then solves from the current
 * pose and writes the result back to the transforms. The solver follows the tweener object, not
 * the target: SetTarget parks the tweener ahead of this object, and Shot later moves it according
 * to the target's position.
 */
#include "game/player/fast_ik_fabric.h"

#include <algorithm>
#include <string>

#include "engine/core/errors.h"
#include "engine/core/scene_object.h"
#include "engine/runtime/engine.h"

namespace {

using engine::Quat;
using engine::Vec3;

// The point of the plane (through `origin`, unit `normal`) nearest to `point`.
Vec3 ProjectOnPlane(const Vec3& point, const Vec3& origin, const Vec3& normal) {
  return point - normal * glm::dot(point - origin, normal);
}

// Angle in degrees from `from` to `to`, positive when turning `from` about `axis` by it (the
// sense of engine::math::AngleAxis) brings it toward `to`.
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  const float angle = engine::math::Angle(from, to);
  // Parallel or opposite vectors have a zero cross product and keep the positive angle, so
  // opposite ones give 180.
  return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

}  // namespace

// The reference is checked before anything changes, so a throw leaves the old target and tweener
// as they were. The new target does not move the chain by itself; it is read by Shot and by Init.
void FastIKFabric::SetTarget(engine::Transform* value) {
  const engine::Transform* reference = referenceForward.Get();
  if (reference == nullptr)
    throw engine::EngineError("FastIKFabric on " + GetName() +
                              " cannot take a target without referenceForward");
  const Vec3 forward = reference->Forward();
  // The tweener is created on first use and reused by later calls.
  if (!tweener) tweener = &engine::Engine::Current().CreateObject(kTweenerName).GetTransform();
  const engine::Transform& self = GetTransform();
  tweener->SetPositionAndRotation(self.GetPosition() + forward * kParkDistance, self.GetRotation());
  target = value;
}

void FastIKFabric::Shot() {
  engine::StartRoutine(*this, ShotRoutine());
}

// Turns the offset to the target by kShotSwingDegrees about this object's right axis, which keeps
// its distance. Aim and target are looked up only after the wait, so either may have changed or
// gone since Shot was called.
engine::Routine FastIKFabric::ShotRoutine() {
  co_await engine::EndOfFrame();
  engine::Transform* aim = tweener.Get();
  const engine::Transform* aimAt = target.Get();
  if (aim == nullptr || aimAt == nullptr) co_return;
  const engine::Transform& self = GetTransform();
  const Vec3 origin = self.GetPosition();
  const Quat swing = engine::math::AngleAxis(kShotSwingDegrees, self.Right());
  aim->SetPosition(origin + swing * (aimAt->GetPosition() - origin));
}

void FastIKFabric::Start() {
  Init();
}

void FastIKFabric::LateUpdate() {
  ResolveIK();
}

void FastIKFabric::Init() {
  // If the ancestor walk below throws, this stays false while bonesLength_ already has its new
  // size. ResolveIK then returns early instead of running Init, and throwing, every frame.
  chainBuilt_ = false;
  // A negative ChainLength counts as 0. A value of 2 gives three bones but two lengths, as a
  // length belongs to the gap between neighbours.
  const int length = std::max(ChainLength, 0);
  const size_t count = static_cast<size_t>(length) + 1;
  bones_.assign(count, {});
  positions_.assign(count, Vec3(0.0f));
  startDirectionSucc_.assign(count, Vec3(0.0f));
  startRotationBone_.assign(count, Quat(1, 0, 0, 0));
  bonesLength_.assign(static_cast<size_t>(length), 0.0f);
  completeLength_ = 0.0f;

  // Each of the ChainLength bones above the end bone must exist; the parent of the last of them
  // is the root, which may be absent (then root space is world space).
  engine::Transform* current = &GetTransform();
  for (int i = 0; i <= length; ++i) {
    if (current == nullptr)
      throw engine::EngineError("The chain value is longer than the ancestor chain!");
    current = current->GetParent();
  }
  // Must be set before the root space calls below, which read root_.
  root_ = current;

  if (const engine::Transform* t = target.Get())
    startRotationTarget_ = RotationRootSpace(*t);
  else if (const engine::Transform* aim = tweener.Get())
    startRotationTarget_ = RotationRootSpace(*aim);
  else
    startRotationTarget_ = RotationRootSpace(GetTransform());

  current = &GetTransform();
  // Runs from the end bone up to the first, so bones_[i + 1] is already filled when bone i
  // measures its direction and length to it.
  for (size_t i = count; i-- > 0;) {
    bones_[i] = current;
    startRotationBone_[i] = RotationRootSpace(*current);
    if (i == count - 1) {
      if (const engine::Transform* aim = tweener.Get())
        startDirectionSucc_[i] = PositionRootSpace(*aim) - PositionRootSpace(*current);
    } else {
      startDirectionSucc_[i] = PositionRootSpace(*bones_[i + 1]) - PositionRootSpace(*current);
      bonesLength_[i] = glm::length(startDirectionSucc_[i]);
      completeLength_ += bonesLength_[i];
    }
    current = current->GetParent();
  }
  chainBuilt_ = true;
}

void FastIKFabric::ResolveIK() {
  engine::Transform* aim = tweener.Get();
  if (aim == nullptr) return;
  // A ChainLength changed while running rebuilds the chain, and the pose of that moment becomes
  // the new rest pose.
  if (static_cast<int>(bonesLength_.size()) != std::max(ChainLength, 0)) Init();
  // A root that was set and is now gone stops the solving; one that was never set means world
  // space.
  if (!chainBuilt_ || (root_.WasSet() && !root_)) return;
  for (const auto& bone : bones_)
    if (!bone) return;

  const size_t count = bones_.size();
  const size_t last = count - 1;
  const RootFrame frame = CurrentRootFrame();
  // All positions are read before any bone is written, because moving a bone also moves its
  // descendants.
  for (size_t i = 0; i < count; ++i) positions_[i] = PositionIn(frame, *bones_[i]);
  const Vec3 aimPosition = PositionIn(frame, *aim);
  const Quat aimRotation = RotationIn(frame, *aim);

  const Vec3 toAim = aimPosition - positions_[0];
  // Squared lengths spare a square root. With two bones of length 1, an aim 3 away gives 9 >= 4,
  // so the bones land 1 and 2 along the direction. An aim exactly 2 away stretches too.
  if (glm::dot(toAim, toAim) >= completeLength_ * completeLength_) {
    // Out of reach: the chain stretches straight toward the aim point.
    const Vec3 direction = engine::math::SafeNormalize(toAim);
    for (size_t i = 1; i < count; ++i)
      positions_[i] = positions_[i - 1] + direction * bonesLength_[i - 1];
  } else {
    // Pulls each bone toward its rest offset from the one before: 0 keeps the current position, 1
    // restores the offset fully. Going upward in index uses the predecessor's already adjusted
    // position.
    for (size_t i = 0; i < last; ++i)
      positions_[i + 1] =
          glm::mix(positions_[i + 1], positions_[i] + startDirectionSucc_[i], SnapBackStrength);
    // Neither pass writes positions_[0], so the chain stays anchored. The forward pass restores
    // the lengths from that anchor and may pull the end bone off the aim again, hence the
    // repetition until the miss is below Delta.
    for (int iteration = 0; iteration < Iterations; ++iteration) {
      // Backward: the end bone on the aim point, each predecessor at its length toward it.
      for (size_t i = last; i > 0; --i) {
        if (i == last)
          positions_[i] = aimPosition;
        else
          positions_[i] =
              positions_[i + 1] +
              engine::math::SafeNormalize(positions_[i] - positions_[i + 1]) * bonesLength_[i];
      }
      // Forward: from the fixed first bone, each successor at its length.
      for (size_t i = 1; i < count; ++i)
        positions_[i] =
            positions_[i - 1] +
            engine::math::SafeNormalize(positions_[i] - positions_[i - 1]) * bonesLength_[i - 1];
      const Vec3 miss = positions_[last] - aimPosition;
      if (glm::dot(miss, miss) < Delta * Delta) break;
    }
  }

  if (const engine::Transform* pole = Pole.Get()) {
    const Vec3 polePosition = PositionIn(frame, *pole);
    // Turns each inner bone about the line through its neighbours until it faces the pole, which
    // changes neither neighbour's distance. With neighbours (0,0,0) and (0,2,0), bone (1,1,0) and
    // pole (0,1,5), the angle is -90 and the bone moves to (0,1,1).
    for (size_t i = 1; i < last; ++i) {
      const Vec3 normal = engine::math::SafeNormalize(positions_[i + 1] - positions_[i - 1]);
      if (glm::dot(normal, normal) == 0.0f) continue;  // neighbours coincide: no plane
      const Vec3& origin = positions_[i - 1];
      const Vec3 projectedPole = ProjectOnPlane(polePosition, origin, normal);
      const Vec3 projectedBone = ProjectOnPlane(positions_[i], origin, normal);
      const float angle = SignedAngle(projectedBone - origin, projectedPole - origin, normal);
      positions_[i] = engine::math::AngleAxis(angle, normal) * (positions_[i] - origin) + origin;
    }
  }

  // Written from the first bone down, so placing a parent cannot shift a child that is already
  // placed. Rotations are built from the recorded start rotations rather than the current ones, so
  // no error adds up over frames.
  for (size_t i = 0; i < count; ++i) {
    engine::Transform& bone = *bones_[i];
    if (i == last)
      SetRotationIn(frame, bone,
                    aimRotation * glm::inverse(startRotationTarget_) * startRotationBone_[i]);
    else
      SetRotationIn(
          frame, bone,
          engine::math::FromToRotation(startDirectionSucc_[i], positions_[i + 1] - positions_[i]) *
              startRotationBone_[i]);
    SetPositionIn(frame, bone, positions_[i]);
  }
}

// Without a root the other members go unused, as the helpers test root first. One reading serves a
// whole solve because the root lies above every bone written.
FastIKFabric::RootFrame FastIKFabric::CurrentRootFrame() const {
  RootFrame frame;
  frame.root = root_.Get();
  if (frame.root == nullptr) return frame;
  frame.position = frame.root->GetPosition();
  frame.rotation = frame.root->GetRotation();
  frame.inverseRotation = glm::inverse(frame.rotation);
  return frame;
}

// The same arithmetic as PositionRootSpace and its kin, with the root's pose read once.
Vec3 FastIKFabric::PositionIn(const RootFrame& frame, const engine::Transform& t) {
  if (frame.root == nullptr) return t.GetPosition();
  return frame.inverseRotation * (t.GetPosition() - frame.position);
}

Quat FastIKFabric::RotationIn(const RootFrame& frame, const engine::Transform& t) {
  if (frame.root == nullptr) return t.GetRotation();
  return frame.inverseRotation * t.GetRotation();
}

void FastIKFabric::SetPositionIn(const RootFrame& frame, engine::Transform& t,
                                 const Vec3& position) {
  // Undoes PositionIn: rotate back first, then add the root's position.
  t.SetPosition(frame.root == nullptr ? position : frame.rotation * position + frame.position);
}

void FastIKFabric::SetRotationIn(const RootFrame& frame, engine::Transform& t,
                                 const Quat& rotation) {
  t.SetRotation(frame.root == nullptr ? rotation : frame.rotation * rotation);
}

Vec3 FastIKFabric::PositionRootSpace(const engine::Transform& t) const {
  const engine::Transform* root = root_.Get();
  if (root == nullptr) return t.GetPosition();
  // The root's scale is left out, so lengths measured from these positions stay in world units.
  return glm::inverse(root->GetRotation()) * (t.GetPosition() - root->GetPosition());
}

Quat FastIKFabric::RotationRootSpace(const engine::Transform& t) const {
  const engine::Transform* root = root_.Get();
  if (root == nullptr) return t.GetRotation();
  return glm::inverse(root->GetRotation()) * t.GetRotation();
}
