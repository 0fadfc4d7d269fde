#pragma once
// TypeRegistry: one process-wide description of every engine and game type that works by name:
// full name with namespace ("Weapon.GenericWeapon"), module, base type, component flag, factory,
// authored fields with codecs, methods callable by name (authored callbacks, animation events,
// messages) and Inject operations with their parameter types. The dependency container, the
// scene loader, Instantiate and callback lists all read it.
//
// Registration is explicit, from one Register...Types(TypeRegistry&) function per area:
//
//   reg.SetModule("Sightline.Game");
//   reg.Component<GenericWeapon>("Weapon.GenericWeapon")
//       .Base<Behaviour>()
//       .Field("magSize", &GenericWeapon::magSize).AtLeast(1)
//       .Method("Fire", &GenericWeapon::Fire)
//       .Inject(&GenericWeapon::Inject);

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/authoring_rule.h"
#include "engine/reflect/codecs.h"
#include "engine/reflect/field_codec.h"
#include "engine/reflect/field_range.h"
#include "engine/reflect/method_arg.h"
#include "engine/reflect/method_call.h"

namespace engine {

struct TypeInfo;

struct FieldInfo {
  std::string name;
  std::shared_ptr<FieldCodec> codec;
  /// From a pointer to the declaring type to the field.
  std::function<void*(void*)> access;
  /// The numbers the field accepts beyond its type's own range (see field_range.h).
  std::optional<FieldRange> range;
  /// What the field does, in one sentence, for the reference ("" when its name says it).
  std::string description;
  /// Whether the codec reads integers (so a range reads "an integer greater than 0").
  bool IsInteger() const;
};

/// Whether every value a field's schema accepts is a number or holds only numbers (lists,
/// vectors): the fields that are registered with a range.
bool HoldsNumbers(const nlohmann::json& schema);

/// Reads `value` into the field `field` of `self` (a pointer to the declaring type) and checks
/// the field's range; problems go to `ctx` under `path`.
void ReadField(const FieldInfo& field, void* self, const nlohmann::json& value, ReadContext& ctx,
               const std::string& path);

struct MethodInfo {
  std::string name;
  /// Argument kind the method takes: "none", "bool", "int", "float", "string", "object".
  std::string argKind;
  /// For the kind "object": the registered class the argument must be (or have as a component),
  /// when the registration tells.
  std::optional<std::type_index> argType;
  /// Calls the method on an object of the declaring type; returns an error text or "".
  std::function<std::string(void* self, const MethodArg& arg)> invoke;
  /// Whether an argument converts to the parameter (empty: decided by the kind alone).
  std::function<bool(const MethodArg& arg)> accepts;

  bool Accepts(const MethodArg& arg) const;
  /// "no argument", "true or false", "an integer", "a number", "a text", "a reference to an
  /// object", "a reference to a Pathing.PathAsComponent".
  std::string DescribeArg() const;
};

/// Whether an argument of its kind converts to a parameter of `kind` (as ConvertArg does: an int
/// fits a bool or float, a bool an int; no argument fits every kind).
bool ArgFitsKind(const std::string& kind, const MethodArg& arg);

/// A bound value as the dependency container keeps it (a shared_ptr<T>, a Ref<T> or a T*).
using BoundValue = std::any;

struct InjectParam {
  std::type_index type;
  /// Whether a value bound under `type` can be passed in the parameter's declared form.
  bool (*accepts)(const BoundValue& value) = nullptr;
};

struct InjectOperation {
  std::string name = "Inject";
  const TypeInfo* declaringType = nullptr;
  std::vector<InjectParam> params;
  /// Invokes on `self` (a pointer to the declaring type) with one value per parameter; an
  /// empty value passes null.
  std::function<void(void* self, const std::vector<BoundValue>& args)> invoke;
};

struct EnumInfo {
  std::string fullName;
  std::vector<std::pair<std::string, int>> values;
  std::optional<int> ValueOf(const std::string& name) const;
  const std::string* NameOf(int value) const;
};

struct TypeInfo {
  std::string fullName;
  std::string module;
  std::type_index type = std::type_index(typeid(void));
  std::optional<std::type_index> baseType;
  /// The registered entry of `baseType`, linked by the registry as soon as both are registered
  /// (copies and injection walk the base chain often; a map lookup per step showed in profiles).
  const TypeInfo* base = nullptr;
  bool isComponent = false;
  /// Derives from the script-component base (Behaviour).
  bool isBehaviour = false;
  bool isRecord = false;
  bool isPublic = true;
  int registrationIndex = 0;
  std::function<std::unique_ptr<Component>()> factory;  // empty for abstract types
  /// From an Object to this type (dynamic_cast); null when the object is not one.
  std::function<void*(Object*)> fromObject;
  /// Checks whether an Object is of this type.
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::vector<InjectOperation> injects;
  /// Creates a value of a record type (for lists of records).
  std::function<std::shared_ptr<void>()> recordFactory;
  /// The authoring rules of the type's components (bases have their own), in registration order.
  std::vector<AuthoringRule> rules;

  const TypeInfo* Base() const { return base; }
  /// Own operations named `name`, then inherited ones (base chain, nearest first).
  bool HasMethod(const std::string& name) const;
  /// The method `name` as a call by name finds it: the nearest in the base chain; null if none.
  const MethodInfo* FindMethod(const std::string& name) const;
  /// Names of every method callable by name on the type, own first, each once.
  std::vector<std::string> MethodNames() const;
  /// Names of every authored field, own first, then the base chain's.
  std::vector<std::string> FieldNames() const;
  /// Every Inject operation the type declares or inherits (own first, then base chain).
  std::vector<const InjectOperation*> AllInjectOperations() const;
  bool DerivesFrom(const TypeInfo& other) const;
};

class TypeRegistry;
/// Sets `TypeInfo::base` on every type of `registry` whose base type is registered by now.
void LinkBaseTypes(TypeRegistry& registry);
/// Gives the last field of `info` the range; throws EngineError when it cannot have one.
void SetRange(TypeInfo& info, const FieldRange& range);

template <class T>
class TypeBuilder {
 public:
  TypeBuilder(TypeRegistry& registry, TypeInfo& info) : registry_(registry), info_(info) {}

  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>, "Base<B>: T must derive from B");
    info_.baseType = std::type_index(typeid(B));
    LinkBaseTypes(registry_);
    if constexpr (std::is_base_of_v<Behaviour, B> || std::is_same_v<B, Behaviour>)
      info_.isBehaviour = true;
    return *this;
  }

  template <class V>
  TypeBuilder& Field(std::string name, V T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.codec = CodecFor<V>::Make();
    f.access = [member](void* self) -> void* { return &(static_cast<T*>(self)->*member); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  /// The field registered last accepts only numbers in `range` (each number of a list or
  /// vector). Throws EngineError when no field was registered or its value holds no number.
  TypeBuilder& Range(FieldRange range) {
    SetRange(info_, range);
    return *this;
  }
  TypeBuilder& Positive() { return Range(FieldRange::Positive()); }
  TypeBuilder& NonNegative() { return Range(FieldRange::NonNegative()); }
  TypeBuilder& Percent() { return Range(FieldRange::Percent()); }
  TypeBuilder& AtLeast(double low) { return Range(FieldRange::AtLeast(low)); }
  TypeBuilder& Between(double low, double high) { return Range(FieldRange::Between(low, high)); }
  /// The field registered last truly takes any number (a position, an offset, a signed angle).
  TypeBuilder& AnyNumber() { return Range(FieldRange::Any()); }
  /// What the field registered last does, in one sentence for the reference.
  TypeBuilder& Describe(std::string sentence) {
    if (!info_.fields.empty()) info_.fields.back().description = std::move(sentence);
    return *this;
  }

  /// A method callable by name, taking nothing or one argument.
  template <class C, class R, class... A>
  TypeBuilder& Method(std::string name, R (C::*method)(A...)) {
    static_assert(std::is_base_of_v<C, T>, "Method must belong to T or a base of it");
    static_assert(sizeof...(A) <= 1, "Methods called by name take at most one argument");
    MethodInfo m;
    m.name = std::move(name);
    m.argKind = MethodArgKind<A...>();
    m.invoke = [method](void* self, const MethodArg& arg) -> std::string {
      return CallWithArg<C, R, A...>(static_cast<T*>(self), method, arg);
    };
    DescribeParameter<A...>(m);
    info_.methods.push_back(std::move(m));
    return *this;
  }
  template <class C, class R, class... A>
  TypeBuilder& Method(std::string name, R (C::*method)(A...) const) {
    MethodInfo m;
    m.name = std::move(name);
    m.argKind = MethodArgKind<A...>();
    m.invoke = [method](void* self, const MethodArg& arg) -> std::string {
      return CallWithArg<const C, R, A...>(static_cast<const T*>(static_cast<T*>(self)), method,
                                           arg);
    };
    DescribeParameter<A...>(m);
    info_.methods.push_back(std::move(m));
    return *this;
  }
  /// A method given as a function of the object, for operations with no single member function.
  TypeBuilder& Method(std::string name, std::function<void(T&, const MethodArg&)> call,
                      std::string argKind = "none") {
    MethodInfo m;
    m.name = std::move(name);
    m.argKind = std::move(argKind);
    m.invoke = [call = std::move(call)](void* self, const MethodArg& arg) -> std::string {
      call(*static_cast<T*>(self), arg);
      return {};
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }

  /// An operation named "Inject": each parameter is resolved by its exact declared type.
  /// Parameters may be std::shared_ptr<U>, Ref<U> or U*.
  template <class C, class... P>
  TypeBuilder& Inject(void (C::*method)(P...)) {
    InjectOperation op;
    op.declaringType = &info_;
    op.params = {
        InjectParam{std::type_index(typeid(typename InjectParamTraits<std::decay_t<P>>::Key)),
                    &InjectParamTraits<std::decay_t<P>>::Accepts}...};
    op.invoke = [method](void* self, const std::vector<BoundValue>& args) {
      InvokeInject<C, P...>(static_cast<T*>(self), method, args, std::index_sequence_for<P...>{});
    };
    info_.injects.push_back(std::move(op));
    return *this;
  }

  /// Marks the type as not public (the container does not scan it).
  TypeBuilder& Internal() {
    info_.isPublic = false;
    return *this;
  }

  TypeInfo& Info() { return info_; }

  // ---- helpers -----------------------------------------------------------------------------
  template <class... A>
  static std::string MethodArgKind() {
    if constexpr (sizeof...(A) == 0) {
      return "none";
    } else {
      using Arg = std::decay_t<std::tuple_element_t<0, std::tuple<A...>>>;
      if constexpr (std::is_same_v<Arg, bool>)
        return "bool";
      else if constexpr (std::is_same_v<Arg, int>)
        return "int";
      else if constexpr (std::is_same_v<Arg, float>)
        return "float";
      else if constexpr (std::is_same_v<Arg, std::string>)
        return "string";
      else
        return "object";
    }
  }

  // What a method's one parameter accepts: exactly what the call converts.
  template <class... A>
  static void DescribeParameter(MethodInfo& m) {
    if constexpr (sizeof...(A) == 1) {
      using Arg = std::decay_t<std::tuple_element_t<0, std::tuple<A...>>>;
      m.accepts = [](const MethodArg& arg) { return ConvertArg<Arg>(arg).has_value(); };
      if constexpr (std::is_pointer_v<Arg>)
        m.argType = std::type_index(typeid(std::remove_cv_t<std::remove_pointer_t<Arg>>));
      else if constexpr (IsRef<Arg>::value)
        m.argType = std::type_index(typeid(typename IsRef<Arg>::Element));
    }
  }

  template <class C, class R, class... A, class Self, class M>
  static std::string CallWithArg(Self* self, M method, const MethodArg& arg) {
    if constexpr (sizeof...(A) == 0) {
      (self->*method)();
      return {};
    } else {
      using Arg = std::decay_t<std::tuple_element_t<0, std::tuple<A...>>>;
      std::optional<Arg> value = ConvertArg<Arg>(arg);
      if (!value) return std::string("argument of kind ") + ArgKindName(arg) + " does not fit";
      (self->*method)(*value);
      return {};
    }
  }

 private:
  TypeRegistry& registry_;
  TypeInfo& info_;
};

class TypeRegistry {
 public:
  /// The process-wide registry.
  static TypeRegistry& Global();

  /// Subsequent registrations belong to module `name` (modules are listed in first-use order).
  void SetModule(const std::string& name);
  const std::vector<std::string>& Modules() const { return modules_; }

  /// Registers a component type. Abstract types get no factory.
  template <class T>
  TypeBuilder<T> Component(const std::string& fullName) {
    static_assert(std::is_base_of_v<engine::Component, T>, "Component<T>: T must be a Component");
    TypeInfo& info = Add(typeid(T), fullName);
    info.isComponent = true;
    if constexpr (std::is_base_of_v<Behaviour, T>) info.isBehaviour = true;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      info.factory = []() -> std::unique_ptr<engine::Component> {
        return SceneObject::NewComponent<T>();
      };
    }
    info.fromObject = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
    return TypeBuilder<T>(*this, info);
  }

  /// Registers a plain class or interface (services, holders, interfaces) so that it has a full
  /// name and, where it has them, Inject operations and methods.
  template <class T>
  TypeBuilder<T> Class(const std::string& fullName) {
    TypeInfo& info = Add(typeid(T), fullName);
    if constexpr (std::is_polymorphic_v<T>)
      info.fromObject = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
    return TypeBuilder<T>(*this, info);
  }

  /// Registers a nested record (a plain struct of authored fields).
  template <class T>
  TypeBuilder<T> Record(const std::string& fullName) {
    TypeInfo& info = Add(typeid(T), fullName);
    info.isRecord = true;
    info.recordFactory = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
    return TypeBuilder<T>(*this, info);
  }

  /// Registers an enumeration's names and values.
  template <class E>
  void Enum(const std::string& fullName, std::vector<std::pair<std::string, int>> values) {
    const std::type_index key(typeid(E));
    if (enums_.count(key) == 0) enumOrder_.push_back(key);
    EnumInfo& e = enums_[key];
    e.fullName = fullName;
    e.values = std::move(values);
  }

  /// Registers an authoring rule of the component type T (registered before). Throws EngineError
  /// when T is not registered. `scope` says whether the rule also runs at wake-up.
  template <class T>
  void Rule(std::string name, RuleSeverity severity, std::string summary,
            std::function<void(const T&, RuleReport&)> check,
            RuleScope scope = RuleScope::ValidateAndWakeUp) {
    AuthoringRule rule;
    rule.name = std::move(name);
    rule.severity = severity;
    rule.scope = scope;
    rule.summary = std::move(summary);
    rule.check = [check = std::move(check)](const engine::Component& c, RuleReport& report) {
      if (const T* self = dynamic_cast<const T*>(&c)) check(*self, report);
    };
    AddRule(typeid(T), std::move(rule));
  }

  const TypeInfo* Find(std::type_index type) const;
  const TypeInfo* FindByName(const std::string& fullName) const;
  /// The registered type of an object's run-time type (nearest registered base is not searched).
  const TypeInfo* FindFor(const Object& object) const;
  const EnumInfo* FindEnum(std::type_index type) const;
  /// Enumerations in registration order.
  std::vector<const EnumInfo*> Enums() const;
  /// Full name of a type, or its C++ name when it is not registered.
  std::string NameOf(std::type_index type) const;

  /// Types in registration order.
  const std::vector<std::unique_ptr<TypeInfo>>& Types() const { return types_; }
  /// Types of one module in registration order.
  std::vector<const TypeInfo*> TypesOf(const std::string& module) const;

  /// Calls the method `name` on `target`: a component (its type chain), or a scene object
  /// (SceneObject's own methods). Returns false when no such method exists; a method whose
  /// argument does not fit logs an error and returns true.
  bool InvokeMethod(Object& target, const std::string& name, const MethodArg& arg) const;
  /// Calls every method named `name` on every component of `object`, in component order.
  int SendMessage(const SceneObject& object, const std::string& name, const MethodArg& arg) const;
  /// Whether the object (or, for a scene object, the object itself) has a method of that name.
  bool HasMethod(const Object& target, const std::string& name) const;

  /// Number of registered types (useful to check that registration ran).
  int Count() const { return static_cast<int>(types_.size()); }

 private:
  friend void LinkBaseTypes(TypeRegistry& registry);
  TypeInfo& Add(const std::type_info& type, const std::string& fullName);
  void AddRule(std::type_index type, AuthoringRule rule);

  std::string module_ = "Engine";
  std::vector<std::string> modules_;
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, EnumInfo> enums_;
  std::vector<std::type_index> enumOrder_;
};

/// The registered name of an enumeration value ("Stone"), or its number when the enumeration or
/// the value is not registered.
template <class E>
std::string EnumValueName(E value) {
  const int number = static_cast<int>(value);
  if (const EnumInfo* info = TypeRegistry::Global().FindEnum(std::type_index(typeid(E))))
    if (const std::string* name = info->NameOf(number)) return *name;
  return std::to_string(number);
}

}  // namespace engine
