#include "engine/reflect/codecs.h"

#include <cstdlib>

#include "engine/core/scene_object.h"
#include "engine/reflect/type_registry.h"

namespace engine {

std::string ContentError::ToString() const {
  return file + ": " + path + ": " + message;
}

namespace {
std::string JoinErrors(const std::vector<ContentError>& errors) {
  std::string text = std::to_string(errors.size()) + " content error(s):";
  for (const auto& e : errors) text += "\n  " + e.ToString();
  return text;
}
}  // namespace

ContentLoadError::ContentLoadError(std::vector<ContentError> errors)
    : std::runtime_error(JoinErrors(errors)), errors_(std::move(errors)) {}

const char* ArgKindName(const MethodArg& arg) {
  switch (arg.index()) {
    case 0:
      return "none";
    case 1:
      return "bool";
    case 2:
      return "int";
    case 3:
      return "float";
    case 4:
      return "string";
    default:
      return "object";
  }
}

std::string JsonKind(const nlohmann::json& v) {
  std::string dump = v.dump();
  if (dump.size() > 40) dump = dump.substr(0, 37) + "...";
  switch (v.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "the boolean " + dump;
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      return "the number " + dump;
    case nlohmann::json::value_t::string:
      return "the text " + dump;
    case nlohmann::json::value_t::array:
      return "an array " + dump;
    case nlohmann::json::value_t::object:
      return "an object " + dump;
    default:
      return dump;
  }
}

void ReadContext::Expected(const std::string& path, const std::string& expected,
                           const nlohmann::json& got) {
  errors.push_back({file, path, "expected " + expected + ", got " + JsonKind(got)});
}

void ReadContext::Error(const std::string& path, const std::string& message) {
  errors.push_back({file, path, message});
}

Object* FirstComponentMatching(SceneObject& object, const std::function<bool(Object*)>& match) {
  for (const auto& c : object.Components())
    if (match(c.get())) return c.get();
  return nullptr;
}

namespace codec_detail {

bool ReadBool(const nlohmann::json& v, bool& out) {
  if (!v.is_boolean()) return false;
  out = v.get<bool>();
  return true;
}

bool ReadInt(const nlohmann::json& v, int& out) {
  if (v.is_number_integer()) {
    out = v.get<int>();
    return true;
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    if (d == static_cast<double>(static_cast<int>(d))) {
      out = static_cast<int>(d);
      return true;
    }
  }
  return false;
}

bool ReadFloat(const nlohmann::json& v, float& out) {
  if (!v.is_number()) return false;
  out = v.get<float>();
  return true;
}

bool ReadFloats(const nlohmann::json& v, float* out, int count) {
  if (v.is_array()) {
    if (static_cast<int>(v.size()) != count) return false;
    for (int i = 0; i < count; ++i)
      if (!ReadFloat(v[static_cast<size_t>(i)], out[i])) return false;
    return true;
  }
  if (v.is_object()) {
    static const char* names[] = {"x", "y", "z", "w"};
    if (static_cast<int>(v.size()) != count) return false;
    for (int i = 0; i < count; ++i) {
      auto it = v.find(names[i]);
      if (it == v.end() || !ReadFloat(*it, out[i])) return false;
    }
    return true;
  }
  return false;
}

bool ReadColor(const nlohmann::json& v, Color& out) {
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i)
      if (!ReadFloat(v[i], c[i])) return false;
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    for (size_t i = 1; i < s.size(); ++i)
      if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    auto part = [&](size_t at) {
      return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
    };
    out = {part(1), part(3), part(5), s.size() == 9 ? part(7) : 1.0f};
    return true;
  }
  return false;
}

bool ReadRotation(const nlohmann::json& v, Quat& out) {
  float e[4] = {0, 0, 0, 0};
  if (v.is_array() && v.size() == 3 && ReadFloats(v, e, 3)) {
    out = math::FromEuler({e[0], e[1], e[2]});
    return true;
  }
  if (v.is_object() && v.contains("quaternion")) {
    if (!ReadFloats(v["quaternion"], e, 4)) return false;
    out = glm::normalize(Quat(e[3], e[0], e[1], e[2]));
    return true;
  }
  return false;
}

bool ReadEnum(std::type_index type, const nlohmann::json& v, int& out, ReadContext& ctx,
              const std::string& path) {
  const EnumInfo* info = TypeRegistry::Global().FindEnum(type);
  if (v.is_number_integer()) {
    out = v.get<int>();
    return true;
  }
  if (v.is_string() && info != nullptr) {
    if (auto value = info->ValueOf(v.get<std::string>())) {
      out = *value;
      return true;
    }
  }
  std::string names;
  if (info != nullptr)
    for (const auto& [name, value] : info->values) names += (names.empty() ? "" : ", ") + name;
  ctx.Expected(path, info != nullptr ? "one of " + names + " (or a number)" : "a number", v);
  return false;
}

void ReadReference(const nlohmann::json& v, ReadContext& ctx, const std::string& path,
                   const std::string& expected, std::function<std::string(Object*)> assign) {
  if (v.is_null()) return;
  if (v.is_object() && v.size() == 1 && v.contains("ref") && v["ref"].is_string()) {
    ctx.RequestRef(v["ref"].get<std::string>(), path, std::move(assign));
    return;
  }
  if (v.is_object() && v.size() == 1 && v.contains("template") && v["template"].is_string()) {
    SceneObject* root = ctx.LoadTemplate(v["template"].get<std::string>(), path + "/template");
    if (root == nullptr) return;  // the template's own errors are reported
    const std::string error = assign(root);
    if (!error.empty()) ctx.Error(path, error);
    return;
  }
  ctx.Expected(path, expected, v);
}

Object* MatchTarget(Object* target, const std::function<bool(Object*)>& fits) {
  if (target == nullptr) return nullptr;
  if (fits(target)) return target;
  if (auto* so = dynamic_cast<SceneObject*>(target)) return FirstComponentMatching(*so, fits);
  if (auto* c = dynamic_cast<Component*>(target)) {
    // A component id names its object too (for fields typed as an object).
    if (fits(&c->GetSceneObject())) return &c->GetSceneObject();
  }
  return nullptr;
}

std::string TypeNameOf(std::type_index type) {
  return TypeRegistry::Global().NameOf(type);
}

static const FieldInfo* FindField(const TypeInfo& info, const std::string& name) {
  for (const FieldInfo& f : info.fields)
    if (f.name == name) return &f;
  return nullptr;
}

void ReadRecord(std::type_index type, void* self, const nlohmann::json& v, ReadContext& ctx,
                const std::string& path) {
  const TypeInfo* info = TypeRegistry::Global().Find(type);
  if (info == nullptr) {
    ctx.Error(path, "the record type " + TypeNameOf(type) + " is not registered");
    return;
  }
  if (!v.is_object()) {
    ctx.Expected(path, "an object of " + info->fullName, v);
    return;
  }
  for (auto it = v.begin(); it != v.end(); ++it) {
    const FieldInfo* f = FindField(*info, it.key());
    if (f == nullptr) {
      ctx.Error(path + "/" + it.key(), "unknown field '" + it.key() + "' of " + info->fullName);
      continue;
    }
    f->codec->Read(f->access(self), it.value(), ctx, path + "/" + it.key());
  }
}

void CopyRecord(std::type_index type, const void* src, void* dst, const CopyContext& ctx) {
  const TypeInfo* info = TypeRegistry::Global().Find(type);
  if (info == nullptr) return;
  for (const FieldInfo& f : info->fields)
    f.codec->Copy(f.access(const_cast<void*>(src)), f.access(dst), ctx);
}

void ReadCallbackList(CallbackList& list, const nlohmann::json& v, ReadContext& ctx,
                      const std::string& path) {
  if (!v.is_array()) {
    ctx.Expected(path, "an array of callback entries", v);
    return;
  }
  list.entries.clear();
  list.entries.resize(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    const std::string at = path + "/" + std::to_string(i);
    const nlohmann::json& e = v[i];
    if (!e.is_object() || !e.contains("target") || !e.contains("method") ||
        !e["method"].is_string()) {
      ctx.Expected(at, "{\"target\": {\"ref\": id}, \"method\": name, \"arg\": value}", e);
      continue;
    }
    for (auto it = e.begin(); it != e.end(); ++it) {
      if (it.key() != "target" && it.key() != "method" && it.key() != "arg")
        ctx.Error(at + "/" + it.key(), "unknown key '" + it.key() + "' of a callback entry");
    }
    CallbackEntry* entry = &list.entries[i];
    entry->method = e["method"].get<std::string>();
    if (e.contains("arg")) {
      const nlohmann::json& a = e["arg"];
      if (a.is_boolean()) {
        entry->argument = a.get<bool>();
      } else if (a.is_number_integer()) {
        entry->argument = a.get<int>();
      } else if (a.is_number()) {
        entry->argument = a.get<float>();
      } else if (a.is_string()) {
        entry->argument = a.get<std::string>();
      } else if (a.is_object()) {
        ReadReference(a, ctx, at + "/arg", "an object reference",
                      [entry](Object* o) -> std::string {
                        entry->argument = Ref<Object>(o);
                        return {};
                      });
      } else if (!a.is_null()) {
        ctx.Expected(at + "/arg", "a bool, number, text or {\"ref\": id}", a);
      }
    }
    const std::string method = entry->method;
    ReadReference(e["target"], ctx, at + "/target", "{\"ref\": id}",
                  [entry, method](Object* o) -> std::string {
                    if (!TypeRegistry::Global().HasMethod(*o, method))
                      return "no method '" + method + "' is registered on the target";
                    entry->target = Ref<Object>(o);
                    return {};
                  });
  }
}

void CopyCallbackList(const CallbackList& src, CallbackList& dst, const CopyContext& ctx) {
  dst.entries = src.entries;
  for (CallbackEntry& e : dst.entries) {
    if (Object* o = e.target.Get()) e.target = Ref<Object>(ctx.Map(o));
    if (auto* r = std::get_if<Ref<Object>>(&e.argument))
      if (Object* o = r->Get()) e.argument = Ref<Object>(ctx.Map(o));
  }
}

}  // namespace codec_detail
}  // namespace engine
