#include "engine/reflect/type_registry.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/log.h"

namespace engine {

std::optional<int> EnumInfo::ValueOf(const std::string& name) const {
  for (const auto& [n, v] : values)
    if (n == name) return v;
  return std::nullopt;
}

const std::string* EnumInfo::NameOf(int value) const {
  for (const auto& [n, v] : values)
    if (v == value) return &n;
  return nullptr;
}

bool TypeInfo::HasMethod(const std::string& name) const {
  for (const TypeInfo* t = this; t != nullptr; t = t->Base())
    for (const MethodInfo& m : t->methods)
      if (m.name == name) return true;
  return false;
}

std::vector<const InjectOperation*> TypeInfo::AllInjectOperations() const {
  std::vector<const InjectOperation*> out;
  for (const TypeInfo* t = this; t != nullptr; t = t->Base())
    for (const InjectOperation& op : t->injects) out.push_back(&op);
  return out;
}

bool TypeInfo::DerivesFrom(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t != nullptr; t = t->Base())
    if (t == &other) return true;
  return false;
}

TypeRegistry& TypeRegistry::Global() {
  static TypeRegistry registry;
  return registry;
}

void TypeRegistry::SetModule(const std::string& name) {
  module_ = name;
  if (std::find(modules_.begin(), modules_.end(), name) == modules_.end()) modules_.push_back(name);
}

TypeInfo& TypeRegistry::Add(const std::type_info& type, const std::string& fullName) {
  const std::type_index key(type);
  if (byType_.count(key) != 0) throw EngineError("Type registered twice: " + fullName);
  if (byName_.count(fullName) != 0) throw EngineError("Type name registered twice: " + fullName);
  if (std::find(modules_.begin(), modules_.end(), module_) == modules_.end())
    modules_.push_back(module_);
  auto info = std::make_unique<TypeInfo>();
  info->fullName = fullName;
  info->module = module_;
  info->type = key;
  info->registrationIndex = static_cast<int>(types_.size());
  TypeInfo& ref = *info;
  byType_[key] = &ref;
  byName_[fullName] = &ref;
  types_.push_back(std::move(info));
  LinkBaseTypes(*this);
  return ref;
}

void LinkBaseTypes(TypeRegistry& registry) {
  // Registration happens once at start-up, so a walk over every type per registration is cheap
  // enough, and it links a base registered after the types that derive from it.
  for (const auto& t : registry.types_)
    if (t->baseType && t->base == nullptr) t->base = registry.Find(*t->baseType);
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::FindByName(const std::string& fullName) const {
  auto it = byName_.find(fullName);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::FindFor(const Object& object) const {
  return Find(std::type_index(typeid(object)));
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
  auto it = enums_.find(type);
  return it == enums_.end() ? nullptr : &it->second;
}

std::string TypeRegistry::NameOf(std::type_index type) const {
  if (const TypeInfo* info = Find(type)) return info->fullName;
  if (const EnumInfo* e = FindEnum(type)) return e->fullName;
  return type.name();
}

std::vector<const TypeInfo*> TypeRegistry::TypesOf(const std::string& module) const {
  std::vector<const TypeInfo*> out;
  for (const auto& t : types_)
    if (t->module == module) out.push_back(t.get());
  return out;
}

namespace {
// Walks the registered type chain of an object's run-time type.
template <class F>
bool ForEachMethod(const TypeRegistry& reg, Object& target, const std::string& name, F&& f) {
  const TypeInfo* info = reg.FindFor(target);
  bool found = false;
  for (const TypeInfo* t = info; t != nullptr; t = t->Base()) {
    for (const MethodInfo& m : t->methods) {
      if (m.name != name) continue;
      void* self = t->fromObject ? t->fromObject(&target) : nullptr;
      if (self == nullptr) continue;
      found = true;
      f(m, self);
      return true;  // the most derived registration wins, like an override
    }
  }
  return found;
}
}  // namespace

bool TypeRegistry::InvokeMethod(Object& target, const std::string& name,
                                const MethodArg& arg) const {
  return ForEachMethod(*this, target, name, [&](const MethodInfo& m, void* self) {
    const std::string error = m.invoke(self, arg);
    if (!error.empty())
      Log::Error("Method '" + name + "' on " + target.GetName() + ": " + error, &target);
  });
}

int TypeRegistry::SendMessage(const SceneObject& object, const std::string& name,
                              const MethodArg& arg) const {
  int count = 0;
  std::vector<std::shared_ptr<ObjectControl>> components;
  for (const auto& c : object.Components()) components.push_back(c->Control());
  for (const auto& control : components) {
    if (!IsAlive(control)) continue;
    Object& c = *control->object;
    if (ForEachMethod(*this, c, name, [&](const MethodInfo& m, void* self) {
          const std::string error = m.invoke(self, arg);
          if (!error.empty()) Log::Error("Message '" + name + "': " + error, &c);
        }))
      ++count;
  }
  return count;
}

bool TypeRegistry::HasMethod(const Object& target, const std::string& name) const {
  const TypeInfo* info = FindFor(target);
  return info != nullptr && info->HasMethod(name);
}

}  // namespace engine
