// A component's callback that dereferences a reference naming nothing is reported with the
// object, the component's type and the reference fields it left empty, and the frame goes on.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"
#include "tests/support/engine_test.h"

namespace {

class EmptyRefReader : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> target;
  engine::Ref<engine::SceneObject> spare;
  engine::Ref<engine::SceneObject> set;
  int starts = 0;
  void Start() override {
    ++starts;
    (void)target->GetName();
  }
};

void RegisterReader() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto& registry = engine::TypeRegistry::Global();
    registry.SetModule("Tests");
    registry.Component<EmptyRefReader>("Tests.EmptyRefReader")
        .Base<engine::Behaviour>()
        .Field("target", &EmptyRefReader::target)
        .Field("spare", &EmptyRefReader::spare)
        .Field("set", &EmptyRefReader::set);
  });
}

class GuardTest : public testing_support::EngineTest {};

TEST_F(GuardTest, AnEmptyReferenceIsReportedWithItsObjectTypeAndTheFieldsLeftEmpty) {
  RegisterReader();
  engine::SceneObject& rig = Create("Rig");
  engine::SceneObject& child =
      rig.GetTransform().AdoptChild(engine::SceneObject::CreateDetached("Reader"));
  auto& reader = child.AddComponent<EmptyRefReader>();
  reader.set = &rig;
  auto& other = Create("Other").AddComponent<EmptyRefReader>();
  other.target = &rig;
  Frames(2);
  EXPECT_EQ(Errors(), std::vector<std::string>{
                          "Dereferenced an empty Ref in Tests.EmptyRefReader on 'Rig/Reader'; "
                          "reference fields left empty: target, spare"});
  // The other component's first frame ran all the same.
  EXPECT_EQ(reader.starts, 1);
  EXPECT_EQ(other.starts, 1);
}

}  // namespace
