/*
 * Registers the test types with the process-wide type registry, which the injector scans, and
 * supplies the journal and the Consumer injection that tests read back. Registration order is part
 * of what the tests rely on: it decides the order in which a pass takes types, and each SetModule
 * call applies to the registrations after it. Moving a line can therefore change journal orders,
 * error orders and which types get scanned.
 */
#include "tests/game/injection/injection_test_types.h"

#include <mutex>

#include "engine/reflect/type_registry.h"
#include "game/injection/injector.h"

namespace injection_test {

// One list for the whole process, built on first use; entries stay until a caller clears them
// through the returned reference.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

void Consumer::Inject(std::shared_ptr<Clock> c, IService* s) {
  clock = std::move(c);
  service = s;
  ++injected;
  injectedOn = std::this_thread::get_id();
  Journal().push_back(label);
  // Runs after the parameters are stored, so this component keeps the clock it was given and the
  // next one injected gets rebindTo.
  if (rebindTo) kantrel::Injector::Bind<Clock>(rebindTo);
}

namespace {
template <class P>
void RegisterFormConsumer(engine::TypeRegistry& reg, const std::string& name) {
  // The template keyword is required because the type of the expression before it depends on P.
  reg.Component<FormConsumer<P>>(name).template Base<engine::Behaviour>().Inject(
      &FormConsumer<P>::Inject);
}
}  // namespace

void RegisterTestTypes() {
  static std::once_flag once;
  // The registry is global, so a second run would repeat every registration below.
  std::call_once(once, [] {
    engine::TypeRegistry& reg = engine::TypeRegistry::Global();
    reg.SetModule(kModule);
    reg.Class<IService>("Tests.IService");
    reg.Class<Service>("Tests.Service").Base<IService>();
    reg.Class<Clock>("Tests.Clock");
    reg.Component<Widget>("Tests.Widget").Base<engine::Behaviour>();
    reg.Component<FancyWidget>("Tests.FancyWidget").Base<Widget>();
    reg.Component<Consumer>("Tests.Consumer").Base<engine::Behaviour>().Inject(&Consumer::Inject);
    reg.Component<InterfaceConsumer>("Tests.InterfaceConsumer")
        .Base<engine::Behaviour>()
        .Inject(&InterfaceConsumer::Inject);
    reg.Component<WidgetConsumer>("Tests.WidgetConsumer")
        .Base<engine::Behaviour>()
        .Inject(&WidgetConsumer::Inject);
    reg.Component<Counter>("Tests.Counter").Base<engine::Behaviour>().Inject(&Counter::Inject);
    reg.Component<OrderA>("Tests.OrderA").Base<engine::Behaviour>().Inject(&OrderA::Inject);
    reg.Component<OrderB>("Tests.OrderB").Base<engine::Behaviour>().Inject(&OrderB::Inject);
    reg.Component<BaseInjectable>("Tests.BaseInjectable")
        .Base<engine::Behaviour>()
        .Inject(&BaseInjectable::Inject);
    // Names InjectOwn alone; the inherited Inject is reached through the Base link.
    reg.Component<DerivedInjectable>("Tests.DerivedInjectable")
        .Base<BaseInjectable>()
        .Inject(&DerivedInjectable::InjectOwn);
    reg.Component<Thrower>("Tests.Thrower").Base<engine::Behaviour>().Inject(&Thrower::Inject);
    reg.Component<Hidden>("Tests.Hidden")
        .Base<engine::Behaviour>()
        .Internal()
        .Inject(&Hidden::Inject);
    // Class instead of Component: the type is cached but gets no turn in a scene pass.
    reg.Class<PlainWithInject>("Tests.PlainWithInject").Inject(&PlainWithInject::Inject);
    reg.Component<TestSetup>("Tests.TestSetup").Base<kantrel::BaseInjectorSetup>();
    reg.Component<AwakeReader>("Tests.AwakeReader")
        .Base<engine::Behaviour>()
        .Inject(&AwakeReader::Inject);
    // The growth tests need Counter before Grower and Grown after it.
    reg.Component<Grower>("Tests.Grower").Base<engine::Behaviour>().Inject(&Grower::Inject);
    reg.Component<Grown>("Tests.Grown").Base<engine::Behaviour>().Inject(&Grown::Inject);
    RegisterFormConsumer<std::shared_ptr<IService>>(reg, "Tests.SharedServiceConsumer");
    RegisterFormConsumer<IService*>(reg, "Tests.ServicePointerConsumer");
    RegisterFormConsumer<engine::Ref<IService>>(reg, "Tests.ServiceRefConsumer");
    RegisterFormConsumer<std::shared_ptr<Widget>>(reg, "Tests.SharedWidgetConsumer");
    RegisterFormConsumer<Widget*>(reg, "Tests.WidgetPointerConsumer");
    RegisterFormConsumer<engine::Ref<Widget>>(reg, "Tests.WidgetRefConsumer");

    reg.SetModule(kLateModule);
    reg.Component<LateType>("Tests.LateType").Base<engine::Behaviour>().Inject(&LateType::Inject);

    reg.SetModule(kOtherModule);
    reg.Component<Unscanned>("Tests.Unscanned")
        .Base<engine::Behaviour>()
        .Inject(&Unscanned::Inject);
  });
}

}  // namespace injection_test
