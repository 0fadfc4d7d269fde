// Component casts through the per-type offset tables: the same answers as dynamic_cast for bases,
// interfaces reached by a cross cast at an offset, unrelated types and const components, on the
// first ask of a type and on every later one.

#include "engine/core/component_cast.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/rect_transform.h"
#include "tests/support/engine_test.h"

namespace {

// Interfaces with data of their own, so that they sit at an offset inside the component.
struct Shootable {
  virtual ~Shootable() = default;
  int hits = 0;
};
struct Burnable {
  virtual ~Burnable() = default;
  double heat = 0;
};

class Plain : public engine::Behaviour {};
class Target : public engine::Behaviour, public Shootable {};
class BurningTarget : public Target, public Burnable {};
class Crate : public engine::Component, public Burnable {};

class ComponentCastTest : public testing_support::EngineTest {};

template <class T>
void ExpectSameAsDynamicCast(engine::Component* component, const std::string& what) {
  SCOPED_TRACE(what);
  for (int ask = 0; ask < 2; ++ask) {  // the first ask fills the table, the second reads it
    EXPECT_EQ(engine::ComponentCast<T>(component), dynamic_cast<T*>(component));
    const engine::Component* constant = component;
    EXPECT_EQ(engine::ComponentCast<T>(constant), dynamic_cast<const T*>(constant));
  }
}

TEST_F(ComponentCastTest, AnswersAsDynamicCastForEveryPairOfTypes) {
  engine::SceneObject& object = Create("many");
  std::vector<engine::Component*> components = {
      &object.GetTransform(),         &object.AddComponent<Plain>(),
      &object.AddComponent<Target>(), &object.AddComponent<BurningTarget>(),
      &object.AddComponent<Crate>(),
  };
  auto ui = engine::SceneObject::CreateDetached("panel", true);
  components.push_back(&ui->GetTransform());

  for (engine::Component* c : components) {
    const std::string type = typeid(*c).name();
    ExpectSameAsDynamicCast<engine::Behaviour>(c, type + " as Behaviour");
    ExpectSameAsDynamicCast<Target>(c, type + " as Target");
    ExpectSameAsDynamicCast<BurningTarget>(c, type + " as BurningTarget");
    ExpectSameAsDynamicCast<Shootable>(c, type + " as Shootable");
    ExpectSameAsDynamicCast<Burnable>(c, type + " as Burnable");
    ExpectSameAsDynamicCast<engine::Transform>(c, type + " as Transform");
    ExpectSameAsDynamicCast<engine::RectTransform>(c, type + " as RectTransform");
  }
  // The cross casts really land at an offset: a plain reinterpretation would be wrong.
  auto* burning = engine::ComponentCast<Burnable>(components[3]);
  ASSERT_NE(burning, nullptr);
  EXPECT_NE(static_cast<void*>(burning), static_cast<void*>(components[3]));
  burning->heat = 2.5;
  EXPECT_EQ(dynamic_cast<Burnable*>(components[3])->heat, 2.5);
}

// The table keeps one answer per concrete type: every component of that type gets its own
// address back, and a lookup by type over an object finds each of them.
TEST_F(ComponentCastTest, EveryComponentOfATypeGetsItsOwnAddress) {
  engine::SceneObject& parent = Create("squad");
  std::vector<BurningTarget*> made;
  for (int i = 0; i < 4; ++i) {
    engine::SceneObject& child = Create("member " + std::to_string(i));
    child.GetTransform().SetParent(&parent.GetTransform());
    made.push_back(&child.AddComponent<BurningTarget>());
    child.AddComponent<Crate>();
  }
  const std::vector<Shootable*> shootable = parent.GetComponentsInChildren<Shootable>();
  ASSERT_EQ(shootable.size(), made.size());
  for (size_t i = 0; i < made.size(); ++i)
    EXPECT_EQ(shootable[i], static_cast<Shootable*>(made[i]));
  EXPECT_EQ(parent.GetComponentsInChildren<Burnable>().size(), 2 * made.size());
  EXPECT_EQ(made[2]->GetComponent<Burnable>(), static_cast<Burnable*>(made[2]));
}

}  // namespace
