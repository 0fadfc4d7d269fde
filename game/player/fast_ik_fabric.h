#pragma once
// FastIKFabric: points a gun arm. The component sits on the end bone of the arm (the hand or the
// gun) and, after every frame update while it is enabled, bends the `ChainLength` ancestor bones
// above it with FABRIK (forward and backward reaching inverse kinematics, with an optional pole
// hint) so that the end bone reaches the aim point `tweener`.
//
// The solver never chases `target` directly. Assigning a target parks the aim point 3.5 units
// straight ahead of `referenceForward`; Shot() swings it onto the target at the end of the frame,
// turned 35 degrees about the solver's right axis. It stays there until the next assignment.
//
// All working positions and rotations are in the space of `Root`, the parent of the first chain
// bone (world space when the first chain bone is a scene root).

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/runtime/routine.h"

class FastIKFabric : public engine::Behaviour {
 public:
  /// Distance ahead of `referenceForward` at which a target assignment parks the aim point.
  static constexpr float kParkDistance = 3.5f;
  /// Degrees by which a shot turns the aim point about the solver's right axis.
  static constexpr float kShotSwingDegrees = 35.0f;
  /// Name of the aim-point object that a target assignment creates when there is none.
  static constexpr const char* kTweenerName = "Tweener";

  /// Authored: number of bones above the end bone that the solver moves.
  int ChainLength = 2;
  /// Authored: its forward direction is the rest aim direction. Required by target assignments.
  engine::Ref<engine::Transform> referenceForward;
  /// The aim target; assign it through SetTarget.
  engine::Ref<engine::Transform> target;
  /// The aim point that the chain actually reaches; authored, or created by the first target
  /// assignment as a scene-root object named "Tweener".
  engine::Ref<engine::Transform> tweener;
  /// Authored, optional: the inner bones bend toward it.
  engine::Ref<engine::Transform> Pole;
  /// Authored: maximum FABRIK passes per frame.
  int Iterations = 10;
  /// Authored: distance at which the end bone counts as arrived.
  float Delta = 0.001f;
  /// Authored: how strongly the chain returns to its start pose before solving (0..1).
  float SnapBackStrength = 1.0f;
  /// Authored; kept with the solver, nothing reads it.
  float aimSpeed = 1.0f;

  engine::Transform* Target() const { return target.Get(); }
  /// Parks the aim point (creating it when absent) 3.5 units along the forward direction of
  /// `referenceForward` from the solver, with the solver's world rotation, then sets `target`.
  /// Throws engine::EngineError when `referenceForward` is not set.
  void SetTarget(engine::Transform* value);

  /// Builds the chain from the current pose. Throws engine::EngineError with the text "The
  /// chain value is longer than the ancestor chain!" when the solver has fewer than
  /// `ChainLength` ancestors. Without an aim point the end bone's start direction is zero (it is
  /// never read) and, without a target, the start rotation of the target is the aim point's, or
  /// the end bone's own when there is no aim point either.
  void Init();

  /// At the end of this frame, puts the aim point at the solver's position plus the vector from
  /// the solver to `target`, turned 35 degrees about the solver's right axis. Does nothing then
  /// when there is no target or no aim point. One routine per call.
  void Shot();

  // The chain as the last Init built it.
  const std::vector<float>& BonesLength() const { return bonesLength_; }
  float CompleteLength() const { return completeLength_; }
  /// Root first, end bone last (`ChainLength` + 1 entries).
  const std::vector<engine::Ref<engine::Transform>>& Bones() const { return bones_; }
  const std::vector<engine::Vec3>& Positions() const { return positions_; }
  const std::vector<engine::Vec3>& StartDirectionSucc() const { return startDirectionSucc_; }
  const std::vector<engine::Quat>& StartRotationBone() const { return startRotationBone_; }
  const engine::Quat& StartRotationTarget() const { return startRotationTarget_; }
  /// The parent of the first chain bone; null when that bone is a scene root (or before Init).
  engine::Transform* Root() const { return root_.Get(); }

  /// First frame: builds the chain.
  void Start() override;
  /// After every frame update: solves toward the aim point.
  void LateUpdate() override;

 private:
  void ResolveIK();
  engine::Routine ShotRoutine();

  // The root's world pose as one solve uses it: read once, since the solve moves only bones below
  // the root. With no root, root space is world space.
  struct RootFrame {
    const engine::Transform* root = nullptr;
    engine::Vec3 position{0.0f};
    engine::Quat rotation{1, 0, 0, 0};
    engine::Quat inverseRotation{1, 0, 0, 0};
  };
  RootFrame CurrentRootFrame() const;
  static engine::Vec3 PositionIn(const RootFrame& frame, const engine::Transform& t);
  static engine::Quat RotationIn(const RootFrame& frame, const engine::Transform& t);
  static void SetPositionIn(const RootFrame& frame, engine::Transform& t,
                            const engine::Vec3& position);
  static void SetRotationIn(const RootFrame& frame, engine::Transform& t,
                            const engine::Quat& rotation);

  engine::Vec3 PositionRootSpace(const engine::Transform& t) const;
  engine::Quat RotationRootSpace(const engine::Transform& t) const;

  std::vector<float> bonesLength_;
  float completeLength_ = 0.0f;
  std::vector<engine::Ref<engine::Transform>> bones_;
  std::vector<engine::Vec3> positions_;
  std::vector<engine::Vec3> startDirectionSucc_;
  std::vector<engine::Quat> startRotationBone_;
  engine::Quat startRotationTarget_{1, 0, 0, 0};
  engine::Ref<engine::Transform> root_;
  // False until an Init walked the whole chain (a failed Init leaves nothing to solve).
  bool chainBuilt_ = false;
};
