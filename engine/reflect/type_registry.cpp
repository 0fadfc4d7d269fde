/*
 * Keeps the registered types and answers for them by name, by C++ type or by live object. Lookups
 * of methods, fields and Inject operations start at the type itself and follow Base() upwards, so
 * a type's own entries come before inherited ones. Registration sets the current module, adds a
 * type, and only then can attach ranges and rules to it. Reading a field runs the codec first and
 * the range check second, while calls by name go through one helper that picks the method and the
 * object pointer it needs.
 */
#include "engine/reflect/type_registry.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/reflect/codecs.h"

namespace engine {

std::optional<int> EnumInfo::ValueOf(const std::string& name) const {
  for (const auto& [n, v] : values)
    if (n == name) return v;
  return std::nullopt;
}

// When two names share a value, the one listed first is returned. The pointer refers into
// `values`, so it lasts only while that list is unchanged.
const std::string* EnumInfo::NameOf(int value) const {
  for (const auto& [n, v] : values)
    if (v == value) return &n;
  return nullptr;
}

bool TypeInfo::HasMethod(const std::string& name) const {
  return FindMethod(name) != nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& name) const {
  for (const TypeInfo* t = this; t != nullptr; t = t->Base())
    for (const MethodInfo& m : t->methods)
      if (m.name == name) return &m;
  return nullptr;
}

// A name that a derived type registers again is listed once, at its most derived place, matching
// what FindMethod would return.
std::vector<std::string> TypeInfo::MethodNames() const {
  std::vector<std::string> names;
  for (const TypeInfo* t = this; t != nullptr; t = t->Base())
    for (const MethodInfo& m : t->methods)
      if (std::find(names.begin(), names.end(), m.name) == names.end()) names.push_back(m.name);
  return names;
}

std::vector<std::string> TypeInfo::FieldNames() const {
  std::vector<std::string> names;
  for (const TypeInfo* t = this; t != nullptr; t = t->Base())
    for (const FieldInfo& f : t->fields) names.push_back(f.name);
  return names;
}

// True when the schema's leaves are all numbers: a list of numbers passes, an object with one
// number and one text does not. A "type" settles the answer, so "oneOf" is looked at only without
// one, and then each option must hold numbers.
bool HoldsNumbers(const nlohmann::json& given) {
  const nlohmann::json schema = codec_detail::ResolveShared(given);
  if (!schema.is_object()) return false;
  if (const auto type = schema.find("type"); type != schema.end())
    return *type == "number" || *type == "integer" ||
           (*type == "array" && schema.contains("items") && HoldsNumbers(schema["items"])) ||
           (*type == "object" && schema.contains("properties") &&
            std::all_of(schema["properties"].begin(), schema["properties"].end(), HoldsNumbers));
  if (const auto options = schema.find("oneOf"); options != schema.end())
    return std::all_of(options->begin(), options->end(), HoldsNumbers);
  return false;
}

namespace {

// Looks through "items", so a list of integers, however deeply nested, counts as integer.
bool ReadsIntegers(const nlohmann::json& schema) {
  if (schema.value("type", "") == "integer") return true;
  return schema.contains("items") && ReadsIntegers(schema["items"]);
}

// Checks the authored JSON, not the field in memory, and reports each bad number at its own path:
// [1, -2, 3] under a positive range gives one error, at path + "/1". Texts, booleans and nulls are
// passed over.
void CheckNumbers(const FieldInfo& field, const nlohmann::json& value, ReadContext& ctx,
                  const std::string& path) {
  if (value.is_number()) {
    // Whether the field reads integers is asked of its schema only for the error text.
    if (!field.range->Contains(value.get<double>()))
      ctx.Expected(path, field.range->Describe(field.IsInteger()), value);
  } else if (value.is_array()) {
    for (size_t i = 0; i < value.size(); ++i)
      CheckNumbers(field, value[i], ctx, path + "/" + std::to_string(i));
  } else if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it)
      CheckNumbers(field, it.value(), ctx, path + "/" + it.key());
  }
}

}  // namespace

bool FieldInfo::IsInteger() const {
  return ReadsIntegers(codec->Schema());
}

void ReadField(const FieldInfo& field, void* self, const nlohmann::json& value, ReadContext& ctx,
               const std::string& path) {
  // The count before reading shows whether the codec added an error, including one at a nested
  // path.
  const size_t before = ctx.errors.size();
  field.codec->Read(field.access(self), value, ctx, path);
  // A value the codec refused is reported once, by the codec.
  if (field.range && ctx.errors.size() == before) CheckNumbers(field, value, ctx, path);
}

// The range goes to the field registered last, so it must be declared right after that field; a
// second call replaces the first range.
void SetRange(TypeInfo& info, const FieldRange& range) {
  if (info.fields.empty()) throw EngineError("A range needs a field before it: " + info.fullName);
  FieldInfo& field = info.fields.back();
  if (!HoldsNumbers(field.codec->Schema()))
    throw EngineError("A range on a field that holds no number: " + info.fullName + "." +
                      field.name);
  field.range = range;
}

// Follows the conversions of ConvertArg: bool and int stand in for each other, and float takes an
// int but not a bool. A missing argument fits because it becomes the parameter's default.
bool ArgFitsKind(const std::string& kind, const MethodArg& arg) {
  if (std::holds_alternative<std::monostate>(arg)) return true;
  if (kind == "bool" || kind == "int")
    return std::holds_alternative<bool>(arg) || std::holds_alternative<int>(arg);
  if (kind == "float")
    return std::holds_alternative<float>(arg) || std::holds_alternative<int>(arg);
  if (kind == "string") return std::holds_alternative<std::string>(arg);
  // Only the form is checked here; whether the target has the wanted type is left to `accepts` or
  // to the call.
  if (kind == "object") return std::holds_alternative<Ref<Object>>(arg);
  // A method without a parameter takes whatever is given, while an unknown kind refuses it.
  return kind == "none";
}

bool MethodInfo::Accepts(const MethodArg& arg) const {
  return accepts ? accepts(arg) : ArgFitsKind(argKind, arg);
}

std::string MethodInfo::DescribeArg() const {
  if (argKind == "none") return "no argument";
  if (argKind == "bool") return "true or false";
  if (argKind == "int") return "an integer";
  if (argKind == "float") return "a number";
  if (argKind == "string") return "a text";
  // The name is looked up at the time of the call, so the parameter's type may be registered after
  // the method.
  if (argType)
    if (const TypeInfo* type = TypeRegistry::Global().Find(*argType))
      return "a reference to " + codec_detail::WithArticle(type->fullName);
  return "a reference to an object";
}

std::vector<const InjectOperation*> TypeInfo::AllInjectOperations() const {
  std::vector<const InjectOperation*> out;
  for (const TypeInfo* t = this; t != nullptr; t = t->Base())
    for (const InjectOperation& op : t->injects) out.push_back(&op);
  return out;
}

// Compares addresses, which works because the registry holds one TypeInfo per type. A type counts
// as deriving from itself.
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
  // Both checks come before the first change, so a refused registration leaves the registry as it
  // was.
  if (byType_.count(key) != 0) throw EngineError("Type registered twice: " + fullName);
  if (byName_.count(fullName) != 0) throw EngineError("Type name registered twice: " + fullName);
  if (std::find(modules_.begin(), modules_.end(), module_) == modules_.end())
    modules_.push_back(module_);
  auto info = std::make_unique<TypeInfo>();
  info->fullName = fullName;
  info->module = module_;
  info->type = key;
  // The index is the position in `types_`, taken before the push: the first type gets 0.
  info->registrationIndex = static_cast<int>(types_.size());
  TypeInfo& ref = *info;
  byType_[key] = &ref;
  byName_[fullName] = &ref;
  // Moving the unique_ptr does not move the TypeInfo, so the map entries, base links and returned
  // reference stay valid as `types_` grows.
  types_.push_back(std::move(info));
  // Serves types added earlier whose base is the one just registered; the new entry's own
  // `baseType` is not filled in here.
  LinkBaseTypes(*this);
  return ref;
}

void TypeRegistry::AddRule(std::type_index type, AuthoringRule rule) {
  const auto it = byType_.find(type);
  if (it == byType_.end())
    throw EngineError("Authoring rule '" + rule.name +
                      "' for a type that is not registered: " + type.name());
  rule.typeName = it->second->fullName;
  it->second->rules.push_back(std::move(rule));
}

// Can be run repeatedly: linked types are skipped, and a base not yet registered leaves the link
// null for a later pass.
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

// typeid gives the run-time class and the match is exact, so an object of an unregistered subclass
// yields null even if its base is registered.
const TypeInfo* TypeRegistry::FindFor(const Object& object) const {
  return Find(std::type_index(typeid(object)));
}

std::vector<const EnumInfo*> TypeRegistry::Enums() const {
  std::vector<const EnumInfo*> out;
  // `enumOrder_` fixes the order of the result; at() throws if a key in it has no entry in
  // `enums_`.
  for (const std::type_index& key : enumOrder_) out.push_back(&enums_.at(key));
  return out;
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
      // `invoke` takes an untyped pointer, so it must point to the part of the object belonging to
      // `t`, the type that registered the method. If that gives null, the search goes on.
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

// True means the method was found and called; an error text it returned is logged and does not
// change the result.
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
  // Handlers may add or remove components, so the list is fixed before the first call. Holding the
  // control blocks lets each component be tested just before its turn: one that died meanwhile is
  // skipped, and one added meanwhile is not called.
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

// Answers from the registration alone, without calling `fromObject`; an unregistered run-time type
// gives false.
bool TypeRegistry::HasMethod(const Object& target, const std::string& name) const {
  const TypeInfo* info = FindFor(target);
  return info != nullptr && info->HasMethod(name);
}

}  // namespace engine
