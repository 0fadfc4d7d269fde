// The dependency container: bindings, exact-type lookup, the caches and the scene pass.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/injection/injector.h"
#include "tests/game/injection/injection_fixture.h"

namespace injection_test {
namespace {

using kantrel::Injector;

// Tests bind collaborators through the injector's static calls, add components that record what
// reaches them, run Pass() and compare the records with logged errors and the journal. A pass
// builds the active composition roots first, then takes the cached types in order and injects the
// components of each, looking up parameters in the bindings as they stand at that moment.
// Bindings, module list and type cache are static state, and modules have to be listed before the
// first scan fills the cache. Two parameterized suites cover binding forms and components added
// during a pass; later tests cover failures, the observer and the cache.
TEST_F(InjectionTest, ResolvesPlainObjectsAndInterfacesBoundUnderTheirDeclaredTypes) {
  auto clock = std::make_shared<Clock>();
  auto service = std::make_shared<Service>(7);
  Injector::Bind<Clock>(clock);
  Injector::Bind<IService>(service);
  auto& consumer = Create("c").AddComponent<Consumer>();
  Pass();
  EXPECT_EQ(consumer.clock, clock);
  ASSERT_NE(consumer.service, nullptr);
  EXPECT_EQ(consumer.service->Id(), 7);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(InjectionTest, LookupIsByExactTypeOnly) {
  // A concrete binding does not satisfy a parameter declared as its interface or its base.
  Injector::Bind<Service>(std::make_shared<Service>(1));
  auto& fancy = Create("w").AddComponent<FancyWidget>();
  // Bound under the most derived type alone; WidgetConsumer asks for Widget, a different key, so
  // the lookup misses although the object would fit.
  Injector::Bind<FancyWidget>(&fancy);
  auto& interfaceConsumer = Create("i").AddComponent<InterfaceConsumer>();
  auto& widgetConsumer = Create("wc").AddComponent<WidgetConsumer>();
  Pass();
  EXPECT_EQ(interfaceConsumer.injected, 1);
  EXPECT_EQ(interfaceConsumer.service, nullptr);
  EXPECT_EQ(widgetConsumer.injected, 1);
  // WasSet tells an empty handle from one whose component was destroyed; Get reads null for a
  // destroyed component too and could not tell them apart.
  EXPECT_FALSE(widgetConsumer.widget.WasSet());
  // The errors come in the order of the types' turns: InterfaceConsumer is registered before
  // WidgetConsumer, whatever order the scene has.
  EXPECT_EQ(Errors(), (std::vector<std::string>{"No type Tests.IService in dependency map!",
                                                "No type Tests.Widget in dependency map!"}));

  // Bound under the declared types, the same objects satisfy them.
  log_.Clear();
  Injector::Bind<IService>(std::make_shared<Service>(2));
  Injector::Bind<Widget>(&fancy);
  // A pass keeps no record of the components it has served, so both consumers are injected again
  // and their nulls are overwritten.
  Pass();
  ASSERT_NE(interfaceConsumer.service, nullptr);
  EXPECT_EQ(interfaceConsumer.service->Id(), 2);
  EXPECT_EQ(widgetConsumer.widget.Get(), &fancy);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(InjectionTest, ALaterBindingReplacesTheEarlierOneSilently) {
  Injector::Bind<IService>(std::make_shared<Service>(1));
  Injector::Bind<IService>(std::make_shared<Service>(2));
  auto& consumer = Create("i").AddComponent<InterfaceConsumer>();
  Pass();
  ASSERT_NE(consumer.service, nullptr);
  EXPECT_EQ(consumer.service->Id(), 2);
  EXPECT_EQ(log_.Entries().size(), 1u);  // only the pass's info line
}

TEST_F(InjectionTest, OneMissingParameterLogsOneErrorAndPassesNullInItsPlace) {
  auto service = std::make_shared<Service>(3);
  Injector::Bind<IService>(service);
  auto& consumer = Create("c").AddComponent<Consumer>();
  Pass();
  // A missing collaborator does not cancel the call; the other parameter still arrives.
  EXPECT_EQ(consumer.injected, 1);
  EXPECT_EQ(consumer.clock, nullptr);
  EXPECT_EQ(consumer.service, service.get());
  EXPECT_EQ(Errors(), std::vector<std::string>{"No type Tests.Clock in dependency map!"});
}

TEST_F(InjectionTest, EveryInjectionOfAPassReadsTheBindingsAsTheyAreThen) {
  Injector::Bind<IService>(std::make_shared<Service>());
  auto first = std::make_shared<Clock>();
  auto second = std::make_shared<Clock>();
  auto& a = Create("a").AddComponent<Consumer>();
  a.rebindTo = first;  // binds a type that was missing
  auto& b = Create("b").AddComponent<Consumer>();
  b.rebindTo = second;  // replaces that binding
  auto& c = Create("c").AddComponent<Consumer>();
  // The consumers are visited as created, and each rebinds after storing its own clock, so a
  // change shows up one component later: a gets null, b gets first, c gets second. A lookup cached
  // for the whole type would give all three the same clock.
  Pass();
  EXPECT_EQ(a.clock, nullptr);
  EXPECT_EQ(b.clock, first);
  EXPECT_EQ(c.clock, second);
  EXPECT_EQ(Errors(), std::vector<std::string>{"No type Tests.Clock in dependency map!"});
}

TEST_F(InjectionTest, AMissingBindingIsLoggedForEveryComponentThatNeedsIt) {
  Injector::Bind<IService>(std::make_shared<Service>());
  Create("a").AddComponent<Consumer>();
  Create("b").AddComponent<Consumer>();
  Pass();
  // Errors are not merged: 2 components with 1 missing clock each make 2 lines, and the bound
  // service adds none.
  EXPECT_EQ(ErrorCount("No type Tests.Clock in dependency map!"), 2);
}

TEST_F(InjectionTest, ABoundNullIsFoundAndPassedAsNull) {
  // The nulls are given a type because a bare nullptr converts to a shared pointer as well as to a
  // raw one. The key then exists with a null value, and the absence of an error is all that
  // separates this from a missing binding.
  Injector::Bind<Clock>(std::shared_ptr<Clock>());
  Injector::Bind<IService>(static_cast<IService*>(nullptr));
  auto& consumer = Create("c").AddComponent<Consumer>();
  Pass();
  EXPECT_EQ(consumer.injected, 1);
  EXPECT_EQ(consumer.clock, nullptr);
  EXPECT_EQ(consumer.service, nullptr);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(InjectionTest, AComponentBindingReadsAsNullOnceTheComponentIsDestroyed) {
  auto& widget = Create("w").AddComponent<Widget>();
  Injector::Bind<Widget>(&widget);
  // Destroying the object takes its widget along at once, while the key stays in the bindings. The
  // component binding follows the widget's life instead of keeping a stale address.
  Eng().DestroyImmediate(&widget.GetSceneObject());
  auto& consumer = Create("wc").AddComponent<WidgetConsumer>();
  Pass();
  EXPECT_EQ(consumer.injected, 1);
  EXPECT_EQ(consumer.widget.Get(), nullptr);
  EXPECT_TRUE(Errors().empty());  // still bound: no lookup error
}

// ---- binding forms ------------------------------------------------------------------------------

// A binding made in one form (shared pointer, component handle, raw interface pointer) meets
// parameters declared in each form: it arrives where the form can carry it, and is otherwise
// reported as missing and passed as null, never handed over as a silent null.
struct FormCase {
  const char* name;
  bool widgetKey;  // bound under Tests.Widget (else Tests.IService)
  /// Binds the key; returns the address of the bound object (null for a bound null).
  std::function<const void*(engine::SceneObject& holder)> bind;
  // Same order as the lists from FormConsumers, which CheckForms relies on when it compares
  // position by position.
  bool shared, pointer, ref;  // whether each parameter form receives it
};

// A static object outlives the test that binds it, so the raw pointer, which owns nothing, stays
// valid through the pass.
Service& StaticService() {
  static Service service(9);
  return service;
}

// The flags follow from what each form can promise. A shared pointer can also be passed as a raw
// one, but a handle needs a component, and a plain service is none. A raw pointer or a handle
// cannot supply shared ownership, so those rows have shared set to false. A bound null fits every
// form.
const FormCase kFormCases[] = {
    {"PlainObjectBySharedPointer", false,
     [](engine::SceneObject&) -> const void* {
       auto service = std::make_shared<Service>(1);
       Injector::Bind<IService>(service);
       // Taken as IService*, the type the consumers hold, so that the untyped addresses can be
       // compared.
       return static_cast<IService*>(service.get());
     },
     true, true, false},
    {"InterfaceByRawPointer", false,
     [](engine::SceneObject&) -> const void* {
       IService* service = &StaticService();
       Injector::Bind<IService>(service);
       return service;
     },
     false, true, false},
    {"ComponentByPointer", true,
     [](engine::SceneObject& holder) -> const void* {
       auto* widget = &holder.AddComponent<Widget>();
       Injector::Bind<Widget>(widget);
       return widget;
     },
     false, true, true},
    {"ComponentByHandle", true,
     [](engine::SceneObject& holder) -> const void* {
       auto* widget = &holder.AddComponent<Widget>();
       Injector::Bind<Widget>(engine::Ref<Widget>(widget));
       return widget;
     },
     false, true, true},
    {"NullByPointer", true,
     [](engine::SceneObject&) -> const void* {
       // The expected address is null in every form whether the flags are true or false; the flags
       // matter through the error count, which must be 0 here.
       Injector::Bind<Widget>(static_cast<Widget*>(nullptr));
       return nullptr;
     },
     true, true, true},
};

template <class U>
struct FormConsumers {
  FormConsumer<std::shared_ptr<U>>* shared;
  FormConsumer<U*>* pointer;
  FormConsumer<engine::Ref<U>>* ref;

  // Puts one consumer of each form on the same object. The pointers own nothing and are usable as
  // long as that object lives.
  explicit FormConsumers(engine::SceneObject& o)
      : shared(&o.AddComponent<FormConsumer<std::shared_ptr<U>>>()),
        pointer(&o.AddComponent<FormConsumer<U*>>()),
        ref(&o.AddComponent<FormConsumer<engine::Ref<U>>>()) {}
  /// What each form received, as an address.
  std::vector<const void*> Received() const {
    return {shared->received.get(), pointer->received, ref->received.Get()};
  }
  std::vector<int> Injected() const { return {shared->injected, pointer->injected, ref->injected}; }
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const FormCase& c, std::ostream* os) {
  *os << c.name;
}

class BindingFormTest : public InjectionTest, public testing::WithParamInterface<FormCase> {
 protected:
  template <class U>
  void CheckForms(const std::string& keyName) {
    const FormCase& c = GetParam();
    FormConsumers<U> forms(Create("consumers"));
    // The consumers already exist when the binding is made; what counts is that it is in place
    // before Pass() looks it up.
    const void* bound = c.bind(Create("holder"));
    Pass();
    // Each consumer is called once even where its form is rejected, so a null below comes from the
    // lookup and not from a skipped call.
    EXPECT_EQ(forms.Injected(), (std::vector<int>{1, 1, 1}));
    std::vector<const void*> expected;
    size_t rejected = 0;
    for (bool arrives : {c.shared, c.pointer, c.ref}) {
      // For InterfaceByRawPointer the flags false, true, false give the list null, bound, null and
      // rejected = 2, so the same error line is expected twice. PlainObjectBySharedPointer gives
      // bound, bound, null and one line.
      expected.push_back(arrives ? bound : nullptr);
      rejected += arrives ? 0 : 1;
    }
    EXPECT_EQ(forms.Received(), expected);
    EXPECT_EQ(Errors(),
              std::vector<std::string>(rejected, "No type " + keyName + " in dependency map!"));
  }
};

TEST_P(BindingFormTest, ABindingArrivesInEveryFormThatCanCarryItAndIsReportedInTheOthers) {
  // The type has to be a template argument, so the run-time flag chooses between two
  // instantiations, each paired with its registered name.
  if (GetParam().widgetKey) {
    CheckForms<Widget>("Tests.Widget");
  } else {
    CheckForms<IService>("Tests.IService");
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, BindingFormTest, testing::ValuesIn(kFormCases),
                         [](const testing::TestParamInfo<FormCase>& param) {
                           // Becomes the suffix of the test's name, so case names must be unique
                           // and made of letters, digits or underscores.
                           return std::string(param.param.name);
                         });

TEST_F(InjectionTest, TwoTypeBindBindsBothOrFailsAfterTheFirst) {
  auto service = std::make_shared<Service>(4);
  Injector::Bind<Service, IService>(service);
  EXPECT_TRUE(Injector::IsBound(typeid(Service)));
  EXPECT_TRUE(Injector::IsBound(typeid(IService)));

  auto& widget = Create("w").AddComponent<Widget>();
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // argument.
  EXPECT_THROW((Injector::Bind<Widget, FancyWidget>(&widget)), kantrel::InvalidCastError);
  // The first binding is made before the cast to the second type fails, and it is not rolled back:
  // a caller that catches the error still has Widget bound.
  EXPECT_TRUE(Injector::IsBound(typeid(Widget)));
  EXPECT_FALSE(Injector::IsBound(typeid(FancyWidget)));
}

TEST_F(InjectionTest, AnOperationWithoutParametersIsInvoked) {
  auto& counter = Create("n").AddComponent<Counter>();
  Pass();
  EXPECT_EQ(counter.injected, 1);
}

TEST_F(InjectionTest, ThePassLogsTheSceneName) {
  Pass();
  EXPECT_EQ(log_.Texts(engine::LogLevel::Info),
            std::vector<std::string>{"[kantrel] Starting injection for Untitled"});
}

TEST_F(InjectionTest, InjectsInactiveComponentsButDoesNotBuildInactiveRoots) {
  engine::SceneObject& parent = CreateInactive("parent");
  auto& counter = CreateChild(parent, "child").AddComponent<Counter>();
  auto& inactiveRoot = CreateInactive("root").AddComponent<TestSetup>();
  auto& activeRoot = Create("root2").AddComponent<TestSetup>();
  Pass();
  EXPECT_EQ(counter.injected, 1);
  // Being active matters for building a root, not for receiving an injection: the counter under
  // the inactive parent got its call, while this root was passed over and stays unmarked.
  EXPECT_EQ(inactiveRoot.builds, 0);
  EXPECT_FALSE(inactiveRoot.IsInjected());
  EXPECT_EQ(activeRoot.builds, 1);
  EXPECT_TRUE(activeRoot.IsInjected());
}

TEST_F(InjectionTest, CompositionRootsBindBeforeAnyInjectionAndTypesFollowCacheOrder) {
  // Scene order B, A, root; registration order A before B.
  Create("b").AddComponent<OrderB>();
  Create("a").AddComponent<OrderA>();
  auto& setup = Create("root").AddComponent<TestSetup>();
  auto clock = std::make_shared<Clock>();
  setup.build = [clock] { Injector::Bind<Clock>(clock); };
  auto& reader = Create("reader").AddComponent<AwakeReader>();
  Pass();
  // The root is created third yet comes first, and A precedes B although B was created earlier.
  // AwakeReader writes nothing to the journal, which is why three entries are complete.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"setup", "A", "B"}));
  // The clock exists in the bindings only through the root's lambda, so it could not have arrived
  // had the reader been injected before the build.
  EXPECT_EQ(reader.clock, clock);
}

TEST_F(InjectionTest, ADerivedComponentIsInjectedOnceForEveryInjectableTypeItIs) {
  Injector::Bind<Clock>(std::make_shared<Clock>());
  Injector::Bind<IService>(std::make_shared<Service>());
  auto& derived = Create("d").AddComponent<DerivedInjectable>();
  auto& base = Create("b").AddComponent<BaseInjectable>();
  Pass();
  // Base loop: the base's operation; derived loop: its own and the inherited one.
  std::vector<std::string> calls = derived.calls;
  // Sorting leaves open which of the two operations runs first in the derived type's turn; only
  // the counts are fixed, 1 from the base turn plus 2 from the derived turn.
  std::sort(calls.begin(), calls.end());
  EXPECT_EQ(calls, (std::vector<std::string>{"base", "base", "derived"}));
  EXPECT_EQ(base.calls, std::vector<std::string>{"base"});
}

// A component added during a pass by an earlier type's Inject (Grower comes before Grown and
// after Counter in the cache) is injected when its type's turn comes, wherever it was added.
struct GrowthCase {
  const char* name;
  /// Adds a component during the Grower's injection; returns its injection count.
  std::function<const int*(Grower& grower, engine::SceneObject& earlierRoot)> grow;
  int injections;  // in the pass that added it
};

// The active state is set while the child is still detached, and ownership then moves to the
// parent's transform. The returned reference is to the adopted object, so callers add their
// component once it is in the hierarchy.
engine::SceneObject& SpawnChild(engine::SceneObject& parent, bool active) {
  auto child = engine::SceneObject::CreateDetached("spawned");
  child->SetActive(active);
  return parent.GetTransform().AdoptChild(std::move(child));
}

const GrowthCase kGrowthCases[] = {
    {"OnItsOwnObject",
     [](Grower& g, engine::SceneObject&) -> const int* {
       // Returns the address of the count, not its value: the component has just been made and its
       // turn comes later in the same pass.
       return &g.GetSceneObject().AddComponent<Grown>().injected;
     },
     1},
    {"OnAChildItSpawns",
     [](Grower& g, engine::SceneObject&) -> const int* {
       return &SpawnChild(g.GetSceneObject(), true).AddComponent<Grown>().injected;
     },
     1},
    {"OnAnInactiveChildItSpawns",
     [](Grower& g, engine::SceneObject&) -> const int* {
       return &SpawnChild(g.GetSceneObject(), false).AddComponent<Grown>().injected;
     },
     1},
    {"OnARootWalkedBefore",
     [](Grower&, engine::SceneObject& earlier) -> const int* {
       // This root was created before the grower, so a walk that merely continued from the
       // grower's position would miss the new component.
       return &earlier.AddComponent<Grown>().injected;
     },
     1},
    // The walk that finds the new component passes over the root destroyed meanwhile.
    {"AfterDestroyingARootAtOnce",
     [](Grower& g, engine::SceneObject& earlier) -> const int* {
       // The object is gone before the pass goes on, so neither this case nor the test may use the
       // reference to it afterwards.
       engine::Engine::Current().DestroyImmediate(&earlier);
       return &g.GetSceneObject().AddComponent<Grown>().injected;
     },
     1},
    {"OfATypeWhoseTurnHasPassed",
     [](Grower& g, engine::SceneObject&) -> const int* {
       // Counter is registered before Grower, so its turn is over when this one appears; it has to
       // wait for the next pass.
       return &g.GetSceneObject().AddComponent<Counter>().injected;
     },
     0},
};

void PrintTo(const GrowthCase& c, std::ostream* os) {
  *os << c.name;
}

class PassGrowthTest : public InjectionTest, public testing::WithParamInterface<GrowthCase> {};

TEST_P(PassGrowthTest, AComponentAddedByAnEarlierInjectIsInjectedInItsTypesTurn) {
  engine::SceneObject& earlier = Create("earlier");
  auto& grower = Create("grower").AddComponent<Grower>();
  const int* injections = nullptr;
  // The lambda captures locals by reference, which works because it runs inside the first Pass()
  // below, while they are alive.
  grower.grow = [&](Grower& g) { injections = GetParam().grow(g, earlier); };
  Pass();
  ASSERT_NE(injections, nullptr);
  EXPECT_EQ(*injections, GetParam().injections);
  // Once per pass: the next pass finds it like any other component.
  grower.grow = nullptr;
  // With the action cleared, the grower adds nothing this time and the pointer still refers to the
  // one component. Its count goes from 1 to 2, or from 0 to 1 for the type whose turn had passed.
  Pass();
  EXPECT_EQ(*injections, GetParam().injections + 1);
  EXPECT_TRUE(Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Places, PassGrowthTest, testing::ValuesIn(kGrowthCases),
                         [](const testing::TestParamInfo<GrowthCase>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(InjectionTest, InjectToSceneObjectUsesRunTimeTypesAndSkipsChildren) {
  Injector::Bind<Clock>(std::make_shared<Clock>());
  Injector::Bind<IService>(std::make_shared<Service>());
  engine::SceneObject& object = Create("o");
  auto& derived = object.AddComponent<DerivedInjectable>();
  auto& childCounter = CreateChild(object, "child").AddComponent<Counter>();
  Injector::InjectToSceneObject(object, false);
  std::vector<std::string> calls = derived.calls;
  std::sort(calls.begin(), calls.end());
  // One call each, against the three of a scene pass: here the component is handled once, by its
  // run-time type, and not again in the turn of its base.
  EXPECT_EQ(calls, (std::vector<std::string>{"base", "derived"}));
  EXPECT_EQ(childCounter.injected, 0);
}

TEST_F(InjectionTest, ASecondPassSkipsBuiltRootsUnlessTheyAllowMultipleInjection) {
  auto& once = Create("once").AddComponent<TestSetup>();
  auto& every = Create("every").AddComponent<TestSetup>();
  every.allowMultiInjection = true;
  auto& counter = Create("n").AddComponent<Counter>();
  Pass();
  Pass();
  EXPECT_EQ(once.builds, 1);
  // The flag exempts a root from the check for an earlier build. Ordinary components have no such
  // check, so the counter below reaches 2 as well.
  EXPECT_EQ(every.builds, 2);
  EXPECT_EQ(counter.injected, 2);
}

TEST_F(InjectionTest, SetupBuildsOnceUnlessMultipleInjectionIsAllowed) {
  auto& root = Create("root").AddComponent<TestSetup>();
  root.Setup();
  root.Setup();
  EXPECT_EQ(root.builds, 1);
  // The flag is read at each Setup() call, so switching it on after a build takes effect: the
  // third call brings the count from 1 to 2.
  root.allowMultiInjection = true;
  root.Setup();
  EXPECT_EQ(root.builds, 2);
}

TEST_F(InjectionTest, AFailingBuildEndsThePassBeforeAnyInjection) {
  auto& root = Create("root").AddComponent<TestSetup>();
  root.build = [] { throw std::runtime_error("no shop window"); };
  auto& counter = Create("n").AddComponent<Counter>();
  EXPECT_THROW(Pass(), std::runtime_error);
  // The exception leaves before the root is marked as injected, which is what lets a later pass
  // retry it.
  EXPECT_FALSE(root.IsInjected());
  EXPECT_EQ(counter.injected, 0);
  // Not built, so the next pass builds it again.
  root.build = nullptr;
  Pass();
  // BuildSetup counts before it runs the lambda, so the failed attempt is included: 1 + 1 = 2.
  EXPECT_EQ(root.builds, 2);
  EXPECT_EQ(counter.injected, 1);
}

TEST_F(InjectionTest, AFailingInjectEndsThePassAndLaterComponentsStayUninjected) {
  // Counter and Thrower are registered Counter first, OrderA after Counter; Thrower after both.
  Create("t").AddComponent<Thrower>();
  Create("t2").AddComponent<Thrower>();
  auto& counter = Create("n").AddComponent<Counter>();
  EXPECT_THROW(Pass(), std::runtime_error);
  // Counter comes before Thrower in the cache, so it was injected; the second thrower was not.
  EXPECT_EQ(counter.injected, 1);
  // Thrower writes its entry before it throws, so a single "thrower" proves that the second one
  // was not reached.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"counter", "thrower"}));
}

TEST_F(InjectionTest, TheObserverHearsEveryOperationRunAndWhetherItsCollaboratorsWereBound) {
  struct Heard {
    std::string component;
    bool complete;
  };
  std::vector<Heard> heard;
  Injector::SetInjectionObserver([&](const Injector::InjectionRecord& record) {
    heard.push_back({record.component.GetName(), record.complete});
  });
  Injector::Bind<IService>(std::make_shared<Service>());
  // The service is bound and the clock is not; one missing collaborator is enough to make the
  // record incomplete.
  Create("missing clock").AddComponent<Consumer>();
  Pass();
  Injector::Bind<Clock>(std::make_shared<Clock>());
  engine::SceneObject& later = Create("all bound");
  later.AddComponent<Consumer>();
  // Both collaborators are bound by now, and the direct call reports to the observer just as a
  // pass does.
  Injector::InjectToSceneObject(later, false);
  // A failing operation is not reported: it did not run to its end.
  Create("thrower").AddComponent<Thrower>();
  EXPECT_THROW(Pass(), std::runtime_error);
  // Guards the indexing below. The first pass and the direct call give one record each, and the
  // last pass injects both consumers again before Thrower's turn, so 1 + 1 + 2 = 4 are expected.
  ASSERT_GE(heard.size(), 3u);
  EXPECT_EQ(heard[0].component, "missing clock");
  EXPECT_FALSE(heard[0].complete);
  EXPECT_EQ(heard[1].component, "all bound");
  EXPECT_TRUE(heard[1].complete);
  for (const Heard& h : heard) EXPECT_NE(h.component, "thrower");
  Injector::SetInjectionObserver(nullptr);
}

TEST_F(InjectionTest, TypesOutsideTheScannedModulesOrNotPublicAreSilentlySkipped) {
  auto& unscanned = Create("u").AddComponent<Unscanned>();
  auto& hidden = Create("h").AddComponent<Hidden>();
  Pass();
  // Each type fails a different condition: Unscanned is public in an unlisted module, Hidden is
  // internal in a listed one. The direct call must apply both conditions as the pass does.
  Injector::InjectToSceneObject(unscanned.GetSceneObject(), false);
  Injector::InjectToSceneObject(hidden.GetSceneObject(), false);
  EXPECT_EQ(unscanned.injected, 0);
  EXPECT_EQ(hidden.injected, 0);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(InjectionTest, CachesHoldPublicInjectableTypesOfListedModulesInModuleOrder) {
  Injector::BuildCache();
  std::vector<std::string> names;
  for (const engine::TypeInfo* t : Injector::CachedTypes())
    if (t->module == kModule) names.push_back(t->fullName);
  // The list is the registration order of the module. Widget, FancyWidget and TestSetup are absent
  // because no Inject is registered for them, Hidden because it is internal.
  EXPECT_EQ(names, (std::vector<std::string>{
                       "Tests.Consumer", "Tests.InterfaceConsumer", "Tests.WidgetConsumer",
                       "Tests.Counter", "Tests.OrderA", "Tests.OrderB", "Tests.BaseInjectable",
                       "Tests.DerivedInjectable", "Tests.Thrower", "Tests.PlainWithInject",
                       "Tests.AwakeReader", "Tests.Grower", "Tests.Grown",
                       "Tests.SharedServiceConsumer", "Tests.ServicePointerConsumer",
                       "Tests.ServiceRefConsumer", "Tests.SharedWidgetConsumer",
                       "Tests.WidgetPointerConsumer", "Tests.WidgetRefConsumer"}));
  // The game's main module comes before the test module: it was registered first.
  const auto cached = Injector::CachedTypes();
  // Everything from the first test type onward is searched for the main module. The names compared
  // above guarantee that a test type exists, so the range is not empty.
  const auto firstTest = std::find_if(cached.begin(), cached.end(),
                                      [](const auto* t) { return t->module == kModule; });
  EXPECT_TRUE(std::none_of(firstTest, cached.end(), [](const auto* t) {
    return t->module == kantrel::Injector::kMainModule;
  }));
  // Plain types with an Inject operation are cached but not injected as components.
  const auto components = Injector::GetComponentTypesWithMethodName("Inject");
  EXPECT_TRUE(std::none_of(components.begin(), components.end(),
                           [](const auto* t) { return t->fullName == "Tests.PlainWithInject"; }));
}

TEST_F(InjectionTest, ModulesAddedAfterTheFirstScanChangeNothing) {
  auto& late = Create("l").AddComponent<LateType>();
  Pass();
  // The pass above has already filled the cache, so this call extends the list of names and
  // nothing else; the module shows up in Assemblies() but its type gets no turn.
  Injector::AddAssemblies({kLateModule});
  Pass();
  EXPECT_EQ(late.injected, 0);
  EXPECT_EQ(Injector::Assemblies().back(), kLateModule);

  // Listed before the first scan of a fresh process, the same module is scanned.
  Injector::ResetForTesting();
  // The reset dropped the list and the cache, so the test module has to be named again. The late
  // module is given twice on purpose: the count of 1 below shows that a repeated name does not
  // inject its types twice.
  Injector::AddAssemblies({kModule, kLateModule, kLateModule});
  Pass();
  EXPECT_EQ(late.injected, 1);
}

TEST_F(InjectionTest, TheModuleListStartsWithTheGamesTwoModules) {
  Injector::ResetForTesting();
  EXPECT_EQ(Injector::Assemblies(),
            (std::vector<std::string>{"Sightline.FirstPass", "Sightline.Game"}));
}

}  // namespace
}  // namespace injection_test
