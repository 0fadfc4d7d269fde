#pragma once
// Conversions used when calling registered methods by name and Inject operations with bound
// values.

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/method_arg.h"

namespace engine {

Object* FirstComponentMatching(SceneObject& object, const std::function<bool(Object*)>& match);

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Element = T;
};

/// Converts a method argument to the parameter type; a missing argument gives the default.
template <class Arg>
std::optional<Arg> ConvertArg(const MethodArg& arg) {
  if (std::holds_alternative<std::monostate>(arg)) return Arg{};
  if constexpr (std::is_same_v<Arg, bool>) {
    if (auto* v = std::get_if<bool>(&arg)) return *v;
    if (auto* v = std::get_if<int>(&arg)) return *v != 0;
    return std::nullopt;
  } else if constexpr (std::is_same_v<Arg, int>) {
    if (auto* v = std::get_if<int>(&arg)) return *v;
    if (auto* v = std::get_if<bool>(&arg)) return *v ? 1 : 0;
    return std::nullopt;
  } else if constexpr (std::is_same_v<Arg, float>) {
    if (auto* v = std::get_if<float>(&arg)) return *v;
    if (auto* v = std::get_if<int>(&arg)) return static_cast<float>(*v);
    return std::nullopt;
  } else if constexpr (std::is_same_v<Arg, std::string>) {
    if (auto* v = std::get_if<std::string>(&arg)) return *v;
    return std::nullopt;
  } else if constexpr (std::is_pointer_v<Arg>) {
    using U = std::remove_pointer_t<Arg>;
    auto* ref = std::get_if<Ref<Object>>(&arg);
    if (ref == nullptr) return std::nullopt;
    Object* o = ref->Get();
    if (o == nullptr) return Arg{nullptr};
    if (auto* p = dynamic_cast<U*>(o)) return p;
    if (auto* so = dynamic_cast<SceneObject*>(o)) {
      Object* c =
          FirstComponentMatching(*so, [](Object* x) { return dynamic_cast<U*>(x) != nullptr; });
      if (c != nullptr) return dynamic_cast<U*>(c);
    }
    return std::nullopt;
  } else if constexpr (IsRef<Arg>::value) {
    auto p = ConvertArg<typename IsRef<Arg>::Element*>(arg);
    if (!p) return std::nullopt;
    return Arg(*p);
  } else {
    static_assert(sizeof(Arg) == 0, "Unsupported argument type for a method called by name");
  }
}

/// How an Inject parameter type maps to a container key and reads a bound value. A value is
/// bound as a shared_ptr<U> (a plain object), a Ref<U> (an engine object) or a U* (an
/// interface pointer that is no engine object). `Accepts` tells whether the parameter's form
/// can carry the bound value: a shared_ptr cannot be made of an object that someone else owns,
/// and a Ref only of an engine object. A value bound as null fits every form.
template <class P>
struct InjectParamTraits;

template <class U>
struct InjectParamTraits<std::shared_ptr<U>> {
  using Key = U;
  static std::shared_ptr<U> From(const std::any& v) {
    if (auto* p = std::any_cast<std::shared_ptr<U>>(&v)) return *p;
    return nullptr;
  }
  static bool Accepts(const std::any& v) {
    if (std::any_cast<std::shared_ptr<U>>(&v) != nullptr) return true;
    if (auto* p = std::any_cast<Ref<U>>(&v)) return !p->WasSet();
    if (auto* p = std::any_cast<U*>(&v)) return *p == nullptr;
    return false;
  }
};

template <class U>
struct InjectParamTraits<U*> {
  using Key = U;
  static U* From(const std::any& v) {
    if (auto* p = std::any_cast<Ref<U>>(&v)) return p->Get();
    if (auto* p = std::any_cast<U*>(&v)) return *p;
    if (auto* p = std::any_cast<std::shared_ptr<U>>(&v)) return p->get();
    return nullptr;
  }
  static bool Accepts(const std::any& v) {
    return std::any_cast<Ref<U>>(&v) != nullptr || std::any_cast<U*>(&v) != nullptr ||
           std::any_cast<std::shared_ptr<U>>(&v) != nullptr;
  }
};

template <class U>
struct InjectParamTraits<Ref<U>> {
  using Key = U;
  static Ref<U> From(const std::any& v) { return Ref<U>(InjectParamTraits<U*>::From(v)); }
  static bool Accepts(const std::any& v) {
    if (std::any_cast<Ref<U>>(&v) != nullptr) return true;
    U* p = nullptr;
    if (auto* raw = std::any_cast<U*>(&v)) {
      p = *raw;
    } else if (auto* shared = std::any_cast<std::shared_ptr<U>>(&v)) {
      p = shared->get();
    } else {
      return false;
    }
    return p == nullptr || detail::AsObject(p) != nullptr;
  }
};

template <class P>
struct InjectParamTraits<const P&> : InjectParamTraits<P> {};

template <class C, class... P, class T, std::size_t... I>
void InvokeInject(T* self, void (C::*method)(P...), const std::vector<std::any>& args,
                  std::index_sequence<I...>) {
  (self->*method)(InjectParamTraits<std::decay_t<P>>::From(args.at(I))...);
}

}  // namespace engine
