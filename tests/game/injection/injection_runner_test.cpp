// The injection runner, self-injecting objects and the composition root's scene queries.

#include <gtest/gtest.h>

#include "engine/reflect/type_registry.h"
#include "game/injection/auto_inject_target.h"
#include "game/injection/base_injector_setup.h"
#include "game/injection/injection_runner.h"
#include "game/injection/injector.h"
#include "tests/game/injection/injection_fixture.h"

namespace injection_test {
namespace {

using kantrel::BaseInjectorSetup;
using kantrel::Injector;

// Starts from a container without the test module, so a module found in the list afterwards was
// put there by a runner.
class RunnerTest : public InjectionTest {
 protected:
  // The base constructor has already registered the test types and added kModule. This second
  // reset undoes the listing, while the types stay registered for the whole process.
  RunnerTest() { Injector::ResetForTesting(); }  // the runner lists the test module itself
};

TEST_F(RunnerTest, RunnerWakesFirstAndItsModulesAreScanned) {
  auto clock = std::make_shared<Clock>();
  AwakeReader* reader = nullptr;
  TestSetup* setup = nullptr;
  // The reader and the root come before the runner in the scene; the runner still wakes first.
  Eng().LoadSceneFrom("Level", [&](engine::Scene& scene) {
    // Components added in this callback wake only after it has filled the scene. That is why
    // `build` and `assemblyNames` can still be set after AddComponent, and why creation order
    // alone does not decide who wakes first.
    reader = &scene.CreateObject("reader").AddComponent<AwakeReader>();
    setup = &scene.CreateObject("root").AddComponent<TestSetup>();
    setup->build = [clock] { Injector::Bind<Clock>(clock); };
    auto& runner = scene.CreateObject("runner").AddComponent<kantrel::InjectionRunner>();
    runner.assemblyNames = {kModule};
  });
  // The checks follow the chain: the runner lists the module, the root's build binds the clock
  // once, and the reader is injected before its own Awake, where it records that the clock was
  // there.
  EXPECT_EQ(setup->builds, 1);
  EXPECT_TRUE(reader->hadClockAtAwake);
  EXPECT_EQ(reader->clock, clock);
  // Exactly one Info line is expected, carrying the name of the loaded scene.
  EXPECT_EQ(log_.Texts(engine::LogLevel::Info),
            std::vector<std::string>{"[kantrel] Starting injection for Level"});
  EXPECT_EQ(Injector::Assemblies(),
            (std::vector<std::string>{"Sightline.FirstPass", "Sightline.Game", kModule}));
}

// Every scene start runs a runner: a long run loads thousands of scenes, and the list stays as
// long as its modules are many.
TEST_F(RunnerTest, EveryRunnerAddsOnlyTheNamesNotListedYet) {
  // Three loads each bring a runner naming the same module. Appending blindly would give five
  // names, the two game modules plus three copies; the expected list has three.
  for (int load = 0; load < 3; ++load) {
    Eng().LoadSceneFrom("Level", [&](engine::Scene& scene) {
      scene.CreateObject("runner").AddComponent<kantrel::InjectionRunner>().assemblyNames = {
          kModule};
    });
  }
  EXPECT_EQ(Injector::Assemblies(),
            (std::vector<std::string>{"Sightline.FirstPass", "Sightline.Game", kModule}));
}

TEST_F(RunnerTest, AddAllOursListsModulesNamedVelmoraEachTimeItRuns) {
  auto& runner = Create("runner").AddComponent<kantrel::InjectionRunner>();
  // Empties the runner's list, so that what follows holds only the names AddAllOurs found.
  runner.assemblyNames.clear();
  runner.AddAllOurs();
  const std::vector<std::string> once = runner.assemblyNames;
  // An empty result would let the loop below pass without checking a single name.
  ASSERT_FALSE(once.empty());
  for (const std::string& name : once) EXPECT_NE(name.find("Velmora"), std::string::npos) << name;
  EXPECT_NE(std::find(once.begin(), once.end(), "Velmora.Leveling"), once.end());
  // The widget module's name lacks "Velmora" and the search is case-sensitive.
  EXPECT_EQ(std::find(once.begin(), once.end(), "Framework.UI"), once.end());
  // In registry order, every matching module once.
  std::vector<std::string> expected;
  // Rebuilds the expected list from the registry itself, so the test keeps working when modules
  // are added.
  for (const std::string& m : engine::TypeRegistry::Global().Modules())
    if (m.find("Velmora") != std::string::npos) expected.push_back(m);
  EXPECT_EQ(once, expected);

  // AddAllOurs appends without looking for duplicates: a list of X, Y becomes X, Y, X, Y. Repeats
  // are dropped only later, when a runner hands its names to the container.
  runner.AddAllOurs();
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(runner.assemblyNames, twice);
}

TEST_F(InjectionTest, AutoInjectTargetInjectsItsOwnObjectAtWakeUp) {
  auto clock = std::make_shared<Clock>();
  Injector::Bind<Clock>(clock);
  Injector::Bind<IService>(std::make_shared<Service>());
  // The object is inactive while it is put together; otherwise its components would wake as they
  // are added, before the set-up is complete.
  engine::SceneObject& object = CreateInactive("spawned");
  auto& consumer = object.AddComponent<Consumer>();
  auto& childCounter = CreateChild(object, "child").AddComponent<Counter>();
  object.AddComponent<kantrel::AutoInjectTarget>();
  EXPECT_EQ(consumer.injected, 0);
  // Activation wakes the target, which injects the components beside it synchronously: the
  // consumer has its clock by the time this call returns.
  object.SetActive(true);
  EXPECT_EQ(consumer.injected, 1);
  EXPECT_EQ(consumer.clock, clock);
  // Only the target's own object is injected. The child wakes with its parent, but its Counter is
  // left alone.
  EXPECT_EQ(childCounter.injected, 0);
}

// ---- Scene queries --------------------------------------------------------------------------

class QueryTest : public InjectionTest {
 protected:
  // The using-declarations make the queries public here, so the tests can call them as static
  // functions without creating a composition root.
  struct Probe : BaseInjectorSetup {
    using BaseInjectorSetup::GetInstancedComponents;
    using BaseInjectorSetup::GetInstancedComponentsWithName;
    using BaseInjectorSetup::GetInstancedComponentsWithTag;
  };
};

TEST_F(QueryTest, FindsComponentsOfLoadedScenesInactiveOnesIncludedButNotTemplates) {
  auto& first = Create("w1").AddComponent<Widget>();
  auto& inactive = CreateInactive("w2").AddComponent<FancyWidget>();
  // Held by this local until the test ends, so the template's widget is alive during every query
  // and is left out because it belongs to no scene.
  auto templateObject = engine::SceneObject::CreateDetached("template");
  templateObject->AddComponent<Widget>();
  // Asking for the base type also returns the derived FancyWidget; asking for FancyWidget leaves
  // out the plain Widget.
  EXPECT_EQ(Probe::GetInstancedComponents<Widget>(), (std::vector<Widget*>{&first, &inactive}));
  EXPECT_EQ(Probe::GetInstancedComponents<FancyWidget>(), std::vector<FancyWidget*>{&inactive});
  // Creation order, not hierarchy order: a component added later to an earlier object, or on a
  // child, comes after the ones made before it.
  engine::SceneObject& parent = Create("parent");
  // The child object is made after its parent but gets its widget first, so the expected order
  // shows that the components' creation counts, not that of their objects.
  engine::SceneObject& child = Create("child");
  child.GetTransform().SetParent(&parent.GetTransform(), false);
  auto& onChild = child.AddComponent<Widget>();
  auto& onParent = parent.AddComponent<Widget>();
  auto& late = first.GetSceneObject().AddComponent<Widget>();
  EXPECT_EQ(Probe::GetInstancedComponents<Widget>(),
            (std::vector<Widget*>{&first, &inactive, &onChild, &onParent, &late}));
}

TEST_F(QueryTest, HideFlagsAreComparedForEquality) {
  struct Case {
    int flags;
    bool found;
  };
  // Only the exact values 8 and 61 hide a widget. 9 contains the bit of 8, and 1 and 52 share bits
  // with 61, yet all three are found; a bitwise test would wrongly drop them.
  const Case cases[] = {{0, true}, {8, false}, {61, false}, {9, true}, {1, true}, {52, true}};
  for (const Case& c : cases) {
    engine::SceneObject& object = Create("w");
    object.SetHideFlags(c.flags);
    auto& widget = object.AddComponent<Widget>();
    const auto found = Probe::GetInstancedComponents<Widget>();
    // Looks for this round's widget rather than counting the results, so each row stands on its
    // own.
    EXPECT_EQ(std::find(found.begin(), found.end(), &widget) != found.end(), c.found)
        << "hide flags " << c.flags;
    // Removes the object before the next row, so the scene never holds widgets from two rows.
    Eng().DestroyImmediate(&object);
  }
}

TEST_F(QueryTest, NameAndTagVariantsCompareExactly) {
  engine::SceneObject& a = Create("Shop");
  a.SetTag("Ui");
  auto& shop = a.AddComponent<Widget>();
  engine::SceneObject& b = CreateInactive("shop");
  b.SetTag("ui");
  auto& lower = b.AddComponent<Widget>();
  EXPECT_EQ(Probe::GetInstancedComponentsWithName<Widget>("Shop"), std::vector<Widget*>{&shop});
  // "shop" finds only the lower-case object, although it is inactive; the inactive state does not
  // matter to the name query.
  EXPECT_EQ(Probe::GetInstancedComponentsWithName<Widget>("shop"), std::vector<Widget*>{&lower});
  EXPECT_EQ(Probe::GetInstancedComponentsWithTag<Widget>("Ui"), std::vector<Widget*>{&shop});
  // "UI" differs in case from both tags, "Ui" and "ui", so nothing matches.
  EXPECT_TRUE(Probe::GetInstancedComponentsWithTag<Widget>("UI").empty());
}

TEST_F(QueryTest, InterfacesImplementedByComponentsCanBeQueried) {
  // IService is not a component type, so the query has to recognise it through the concrete type
  // of each component.
  struct Reporter : engine::Behaviour, IService {
    int Id() const override { return 5; }
  };
  auto& reporter = Create("r").AddComponent<Reporter>();
  const auto found = Probe::GetInstancedComponents<IService>();
  ASSERT_EQ(found.size(), 1u);
  // IService is the second base, so its address inside Reporter can differ from the object's own.
  // The cast makes the comparison use the interface's address.
  EXPECT_EQ(found[0], static_cast<IService*>(&reporter));
}

}  // namespace
}  // namespace injection_test
