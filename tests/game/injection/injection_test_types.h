#pragma once
// Small types for the container's tests: collaborators, injectable components that record what
// they received, and a composition root driven by a test's lambda. Registered once per process
// in the module "Tests.Injection" (scanned when a test adds it) and a few other test modules.

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/injection/base_injector_setup.h"

namespace injection_test {

inline constexpr const char* kModule = "Tests.Injection";
inline constexpr const char* kLateModule = "Tests.InjectionLate";
inline constexpr const char* kOtherModule = "Tests.InjectionUnscanned";

/// What happened, in order, across the test's components ("setup", "A", "B", ...).
std::vector<std::string>& Journal();

class IService {
 public:
  virtual ~IService() = default;
  virtual int Id() const = 0;
};

class Service : public IService {
 public:
  explicit Service(int id = 0) : id_(id) {}
  int Id() const override { return id_; }

 private:
  int id_;
};

class Clock {
 public:
  int ticks = 0;
};

/// A component collaborator.
class Widget : public engine::Behaviour {};
class FancyWidget : public Widget {};

/// Takes a plain object and an interface.
class Consumer : public engine::Behaviour {
 public:
  std::string label = "consumer";
  std::shared_ptr<Clock> clock;
  IService* service = nullptr;
  int injected = 0;
  std::thread::id injectedOn;
  /// When set, binds this clock once injected (a binding made in the middle of a pass).
  std::shared_ptr<Clock> rebindTo;
  void Inject(std::shared_ptr<Clock> c, IService* s);
};

/// Takes the interface only.
class InterfaceConsumer : public engine::Behaviour {
 public:
  IService* service = nullptr;
  int injected = 0;
  void Inject(IService* s) {
    service = s;
    ++injected;
  }
};

/// Takes a component collaborator by Ref, declared as the base type.
class WidgetConsumer : public engine::Behaviour {
 public:
  engine::Ref<Widget> widget;
  int injected = 0;
  void Inject(engine::Ref<Widget> w) {
    widget = std::move(w);
    ++injected;
  }
};

/// An Inject operation without parameters.
class Counter : public engine::Behaviour {
 public:
  int injected = 0;
  void Inject() {
    ++injected;
    Journal().push_back("counter");
  }
};

/// Injectable types registered in the order A, B (their scene order is set by each test).
class OrderA : public engine::Behaviour {
 public:
  void Inject() { Journal().push_back("A"); }
};
class OrderB : public engine::Behaviour {
 public:
  void Inject() { Journal().push_back("B"); }
};

/// A base type with its own Inject, and a type derived from it with another.
class BaseInjectable : public engine::Behaviour {
 public:
  std::vector<std::string> calls;
  void Inject(std::shared_ptr<Clock>) { calls.push_back("base"); }
};
class DerivedInjectable : public BaseInjectable {
 public:
  void InjectOwn(IService*) { calls.push_back("derived"); }
};

/// Raises from its Inject operation.
class Thrower : public engine::Behaviour {
 public:
  void Inject() {
    Journal().push_back("thrower");
    throw std::runtime_error("inject failed");
  }
};

/// Registered in a module that a test adds after the first scan.
class LateType : public engine::Behaviour {
 public:
  int injected = 0;
  void Inject() { ++injected; }
};

/// Registered in a module that is never scanned, and as an internal type of the scanned module.
class Unscanned : public engine::Behaviour {
 public:
  int injected = 0;
  void Inject() { ++injected; }
};
class Hidden : public engine::Behaviour {
 public:
  int injected = 0;
  void Inject() { ++injected; }
};

/// A plain (non-component) type with an Inject operation.
class PlainWithInject {
 public:
  void Inject() {}
};

/// A composition root whose composition is the test's lambda.
class TestSetup : public kantrel::BaseInjectorSetup {
 public:
  std::function<void()> build;
  int builds = 0;

 protected:
  void BuildSetup() override {
    ++builds;
    Journal().push_back("setup");
    if (build) build();
  }
};

/// Reads its injected collaborator at its own wake-up.
class AwakeReader : public engine::Behaviour {
 public:
  std::shared_ptr<Clock> clock;
  bool hadClockAtAwake = false;
  void Inject(std::shared_ptr<Clock> c) { clock = std::move(c); }
  void Awake() override { hadClockAtAwake = clock != nullptr; }
};

/// Runs the test's action from its Inject operation (registered after the types above, so its
/// turn in a scene pass comes after theirs).
class Grower : public engine::Behaviour {
 public:
  std::function<void(Grower&)> grow;
  void Inject() {
    Journal().push_back("grower");
    if (grow) grow(*this);
  }
};
/// Registered after Grower: its turn in a pass comes after Grower's.
class Grown : public engine::Behaviour {
 public:
  int injected = 0;
  void Inject() {
    ++injected;
    Journal().push_back("grown");
  }
};

/// Takes one collaborator in the parameter form P (shared_ptr<U>, U* or Ref<U>).
template <class P>
class FormConsumer : public engine::Behaviour {
 public:
  P received{};
  int injected = 0;
  void Inject(P p) {
    received = std::move(p);
    ++injected;
  }
};

/// Registers the types above once per process.
void RegisterTestTypes();

}  // namespace injection_test
