// ObjectPlaced: raised once with the object that joins a scene (or gains a component in one), and
// not for changes that bring nothing new into a scene.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_placed.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "tests/support/engine_test.h"

namespace {

using engine::SceneObject;

// Records the name of each object ObjectPlaced is raised with and compares the list with what a
// change should have caused. The fixture subscribes when it is built, so names also gather while a
// test sets up its objects; each test therefore clears the list just before the change it is
// about. Comparing whole lists catches a missing name, an extra one and a wrong order alike.
class ObjectPlacedTest : public testing_support::EngineTest {
 protected:
  ObjectPlacedTest() {
    subscription_ = engine::ObjectPlaced().Subscribe(
        [this](SceneObject& object) { placed.push_back(object.GetName()); });
  }
  // The handler captures this, so it has to go before the fixture does; a later raise would
  // otherwise write into a destroyed list.
  ~ObjectPlacedTest() override { engine::ObjectPlaced().Unsubscribe(subscription_); }

  std::vector<std::string> placed;

 private:
  engine::Subscription subscription_;
};

class Mark : public engine::Component {};

// Each change starts from a detached root "d" with a child "dc", and the scene's objects "s" and
// "o".
struct Placement {
  std::string name;
  // d is a reference to the owning pointer, so a change can move the object into the scene or
  // leave it detached, in which case the loop still owns it.
  std::function<void(engine::Scene&, std::unique_ptr<SceneObject>& d, SceneObject& s,
                     SceneObject& o)>
      change;
  std::vector<std::string> placed;
};

TEST_F(ObjectPlacedTest, NamesTheObjectThatBringsSomethingIntoTheScene) {
  const std::vector<Placement> cases = {
      {"added as a root",
       [](engine::Scene& scene, std::unique_ptr<SceneObject>& d, SceneObject&, SceneObject&) {
         scene.AddRoot(std::move(d));
       },
       {"d"}},
      {"adopted by an object of the scene",
       [](engine::Scene&, std::unique_ptr<SceneObject>& d, SceneObject&, SceneObject& o) {
         o.GetTransform().AdoptChild(std::move(d), false);
       },
       {"d"}},
      {"a child of a detached hierarchy parented into the scene",
       [](engine::Scene&, std::unique_ptr<SceneObject>& d, SceneObject& s, SceneObject&) {
         // Only the child changes hierarchy: d stays detached, so dc is expected and d is not.
         d->GetTransform().GetChild(0)->SetParent(&s.GetTransform(), false);
       },
       {"dc"}},
      {"a component added to an object of the scene",
       [](engine::Scene&, std::unique_ptr<SceneObject>&, SceneObject& s, SceneObject&) {
         s.AddComponent<Mark>();
       },
       {"s"}},
      {"a component added to a detached object",
       [](engine::Scene&, std::unique_ptr<SceneObject>& d, SceneObject&, SceneObject&) {
         d->AddComponent<Mark>();
       },
       {}},
      {"moved within the scene",
       [](engine::Scene&, std::unique_ptr<SceneObject>&, SceneObject& s, SceneObject& o) {
         // Under o, back to the root level, then to the front: the three moves together must
         // record nothing.
         s.GetTransform().SetParent(&o.GetTransform(), true);
         s.GetTransform().SetParent(nullptr, true);
         s.GetTransform().SetAsFirstSibling();
       },
       {}},
  };
  for (const Placement& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<SceneObject> d = SceneObject::CreateDetached("d");
    d->GetTransform().AdoptChild(SceneObject::CreateDetached("dc"), false);
    SceneObject& s = Create("s");
    SceneObject& o = Create("o");
    placed.clear();
    c.change(ActiveScene(), d, s, o);
    EXPECT_EQ(placed, c.placed);
  }
}

// Several roots added at once: each is named, in order.
TEST_F(ObjectPlacedTest, NamesEachRootAddedTogether) {
  std::vector<std::unique_ptr<SceneObject>> roots;
  roots.push_back(SceneObject::CreateDetached("a"));
  roots.push_back(SceneObject::CreateDetached("b"));
  // Attached while its root is still detached, the child enters the scene as part of a's
  // hierarchy: three objects arrive, but two names are expected.
  roots.front()->GetTransform().AdoptChild(SceneObject::CreateDetached("a child"), false);
  placed.clear();
  ActiveScene().AddRoots(std::move(roots));
  EXPECT_EQ(placed, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
