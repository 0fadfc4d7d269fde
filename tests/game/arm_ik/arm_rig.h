#pragma once
// ArmIkTest: an engine test that builds a small arm rig in code. The arm lies along +X:
//   Body (scene root, origin) > Upper (0,0,0) > Fore (1,0,0) > Hand (2,0,0)
// The solver sits on Hand with ChainLength 2, so the chain is Upper, Fore, Hand with bones of
// length 1 and Body as the root. `Body` is also the reference whose forward (+Z) is the rest aim.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/player/fast_ik_fabric.h"
#include "tests/support/engine_test.h"

namespace arm_ik_test {

struct ArmRig {
  engine::Transform* body = nullptr;
  engine::Transform* upper = nullptr;
  engine::Transform* fore = nullptr;
  engine::Transform* hand = nullptr;
  FastIKFabric* solver = nullptr;
};

class ArmIkTest : public testing_support::EngineTest {
 protected:
  /// The rig above; the solver is added but has not had its first frame yet.
  ArmRig MakeArm(const engine::Vec3& bodyPosition = engine::Vec3(0.0f)) {
    ArmRig rig;
    rig.body = &Create("Body").GetTransform();
    rig.body->SetPosition(bodyPosition);
    rig.upper = &Child(*rig.body, "Upper", engine::Vec3(0, 0, 0));
    rig.fore = &Child(*rig.upper, "Fore", engine::Vec3(1, 0, 0));
    rig.hand = &Child(*rig.fore, "Hand", engine::Vec3(1, 0, 0));
    rig.solver = &rig.hand->GetSceneObject().AddComponent<FastIKFabric>();
    rig.solver->referenceForward = rig.body;
    return rig;
  }

  /// A new active child of `parent` at a local position.
  engine::Transform& Child(engine::Transform& parent, const std::string& name,
                           const engine::Vec3& localPosition) {
    engine::Transform& child = Create(name).GetTransform();
    child.SetParent(&parent, false);
    child.SetLocalPosition(localPosition);
    return child;
  }

  /// A scene-root object at a world position.
  engine::Transform& Point(const std::string& name, const engine::Vec3& position) {
    engine::Transform& t = Create(name).GetTransform();
    t.SetPosition(position);
    return t;
  }

  /// Number of objects of the active scene named `name`.
  int CountNamed(const std::string& name) {
    int count = 0;
    for (engine::SceneObject* o : ActiveScene().AllObjects())
      if (o->GetName() == name) ++count;
    return count;
  }
};

/// Test names of table cases that carry a `name`.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
  return param.param.name;
}

/// Component-wise closeness of two vectors.
MATCHER_P2(Near3, expected, tolerance, "") {
  const engine::Vec3 d = arg - expected;
  const float worst = std::max({std::abs(d.x), std::abs(d.y), std::abs(d.z)});
  if (worst <= tolerance) return true;
  *result_listener << "is (" << arg.x << ", " << arg.y << ", " << arg.z << "), expected ("
                   << expected.x << ", " << expected.y << ", " << expected.z << ")";
  return false;
}

}  // namespace arm_ik_test
