/*
 * Turns JSON content into engine values and back, and gathers readable errors on the way. The
 * simple readers return false and leave the wording to the field codecs, while those for
 * enumerations, references, records and callback lists report into the ReadContext themselves.
 * ReadRecord hands each known key to its field's codec, so nested records and lists come back
 * through these functions. A reference by id is passed to RequestRef with a function that fills
 * the field, so the field must stay at its address until that function has run. Copying walks the
 * same registered fields and remaps object references through CopyContext::Map. The schema
 * functions describe the forms that the readers accept, so a change to one side usually needs one
 * to the other.
 */
#include "engine/reflect/codecs.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/closest_name.h"
#include "engine/core/escape_control.h"
#include "engine/core/scene_object.h"
#include "engine/core/shortest_text.h"
#include "engine/reflect/type_registry.h"
#include "engine/storage/json_excerpt.h"

namespace engine {

// Gives one line of the form "file: path: message", the parts escaped separately so that the
// separators stay as written here.
std::string ContentError::ToString() const {
  // Keys, texts and file names come from outside: a line break in one must not start a line that
  // reads as another error.
  return EscapeControlCharacters(file) + ": " + EscapeControlCharacters(path) + ": " +
         EscapeControlCharacters(message);
}

namespace {
// Puts the count first and then one indented line per error, so two errors give "2 content
// error(s):" followed by two lines. An empty list still gives the heading with 0.
std::string JoinErrors(const std::vector<ContentError>& errors) {
  std::string text = std::to_string(errors.size()) + " content error(s):";
  for (const auto& e : errors) text += "\n  " + e.ToString();
  return text;
}
}  // namespace

// The base class is initialised before errors_, so JoinErrors reads the list before it is moved
// from. The joined text becomes what(), and the separate errors stay available in errors_.
ContentLoadError::ContentLoadError(std::vector<ContentError> errors)
    : std::runtime_error(JoinErrors(errors)), errors_(std::move(errors)) {}

// The case numbers are the positions of the alternatives in MethodArg, so reordering or inserting
// an alternative there means changing this switch too. Position 0 is the empty argument, and
// positions past 4 count as an object.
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

// Words a refused value for the "got ..." half of an error. The excerpt keeps a large array or
// object from flooding the message; null is returned without one because the word already says it
// all.
std::string JsonKind(const nlohmann::json& v) {
  const std::string dump = JsonExcerpt(v, 40);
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
    // Reached by the library's remaining kinds, binary and discarded values, which have no wording
    // of their own.
    default:
      return dump;
  }
}

// Builds the usual mismatch text, for example "expected a number, got null". It only records the
// error: the caller has to stop using the value itself.
void ReadContext::Expected(const std::string& path, const std::string& expected,
                           const nlohmann::json& got) {
  errors.push_back({file, path, "expected " + expected + ", got " + JsonKind(got)});
}

void ReadContext::Error(const std::string& path, const std::string& message) {
  errors.push_back({file, path, message});
}

// Kept in a list apart from the errors, so a warning does not count as one.
void ReadContext::Warning(const std::string& path, const std::string& message) {
  warnings.push_back({file, path, message});
}

// The first match in the order of Components() wins when several components fit. The returned
// pointer is borrowed from the object, and null means that none matched.
Object* FirstComponentMatching(SceneObject& object, const std::function<bool(Object*)>& match) {
  for (const auto& c : object.Components())
    if (match(c.get())) return c.get();
  return nullptr;
}

namespace codec_detail {

// Takes JSON booleans only: 0, 1 and "true" are refused, and `out` then keeps its value.
bool ReadBool(const nlohmann::json& v, bool& out) {
  if (!v.is_boolean()) return false;
  out = v.get<bool>();
  return true;
}

// Handles the three ways the library stores a number one by one, since each needs its own range
// check. Use `out` only after a true result, because the unsigned branch writes it before
// comparing with min.
bool ReadInteger(const nlohmann::json& v, long long min, long long max, long long& out) {
  // Must come before the is_number_integer test, which is also true for unsigned values. Read as
  // signed, 2^63 would turn negative and could pass the range check.
  if (v.is_number_unsigned()) {
    const std::uint64_t u = v.get<std::uint64_t>();
    // The test for a negative max comes first because casting such a bound to unsigned would make
    // it huge and let every value through.
    if (max < 0 || u > static_cast<std::uint64_t>(max)) return false;
    out = static_cast<long long>(u);
    return out >= min;
  }
  if (v.is_number_integer()) {
    const std::int64_t i = v.get<std::int64_t>();
    if (i < min || i > max) return false;
    out = i;
    return true;
  }
  if (v.is_number_float()) {
    // Compared as doubles before the conversion: converting a double outside the target's range
    // is undefined. The bounds are exact in a double.
    const double d = v.get<double>();
    // Written as a negated "inside" test so that NaN, for which both comparisons are false, is
    // refused too. The trunc comparison accepts 3.0 as 3 and refuses 3.5.
    if (!(d >= static_cast<double>(min) && d <= static_cast<double>(max)) || d != std::trunc(d))
      return false;
    out = static_cast<long long>(d);
    return true;
  }
  return false;
}

bool ReadInt(const nlohmann::json& v, int& out) {
  // Read into a wider local first, so `out` is untouched when the value is refused.
  long long value = 0;
  if (!ReadInteger(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value))
    return false;
  out = static_cast<int>(value);
  return true;
}

std::string IntExpectation(const nlohmann::json& v) {
  // A refused number was out of range or had a fraction, so the range helps: 3000000000 gets the
  // long text. For a text or an array the range would only distract.
  return v.is_number() ? "an integer from -2147483648 to 2147483647" : "an integer";
}

bool ReadFloat(const nlohmann::json& v, float& out) {
  // Integers pass as well, so a float field accepts both 2 and 2.0.
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  // Beyond the largest float the conversion is undefined, and no setting means infinity.
  if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
  // In range but possibly rounded: 0.1 becomes the nearest float.
  out = static_cast<float>(d);
  return true;
}

std::string FloatExpectation(const nlohmann::json& v) {
  return v.is_number() ? "a number from -3.4e38 to 3.4e38" : "a number";
}

// Reads exactly `count` numbers from [1, 2] or {"x": 1, "y": 2}. `count` may be at most 4, the
// number of names below, and `out` needs room for that many. A failure halfway leaves the earlier
// elements written, so callers pass a scratch array and copy it on success.
bool ReadFloats(const nlohmann::json& v, float* out, int count) {
  if (v.is_array()) {
    if (static_cast<int>(v.size()) != count) return false;
    for (int i = 0; i < count; ++i)
      if (!ReadFloat(v[static_cast<size_t>(i)], out[i])) return false;
    return true;
  }
  if (v.is_object()) {
    static const char* names[] = {"x", "y", "z", "w"};
    // With the size equal to `count` and each expected name found below, no extra key can slip in:
    // for two numbers, {"x": 1, "z": 2} has the right size but fails on "y".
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
    // Starts at 1 so that a three-element array gives an opaque colour.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i)
      if (!ReadFloat(v[i], c[i])) return false;
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    // The length includes the '#': 7 characters for six digits, 9 when two alpha digits follow. An
    // empty text fails on its size, before s[0] is looked at.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Each digit is checked beforehand because strtol stops quietly at the first bad character and
    // would return a partial number.
    for (size_t i = 1; i < s.size(); ++i)
      if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    // Turns the two hex digits at `at` into 0..1. "#FF8000" gives 255/255 = 1, 128/255 = about
    // 0.502 and 0, with alpha 1 because there is no fourth pair.
    auto part = [&](size_t at) {
      return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
    };
    out = {part(1), part(3), part(5), s.size() == 9 ? part(7) : 1.0f};
    return true;
  }
  return false;
}

// A bare array of three is Euler angles; four raw numbers are accepted only under the "quaternion"
// key, so the two forms cannot be confused. `out` is written only on success.
bool ReadRotation(const nlohmann::json& v, Quat& out) {
  float e[4] = {0, 0, 0, 0};
  if (v.is_array() && v.size() == 3 && ReadFloats(v, e, 3)) {
    out = math::FromEuler({e[0], e[1], e[2]});
    return true;
  }
  if (v.is_object() && v.contains("quaternion")) {
    if (!ReadFloats(v["quaternion"], e, 4)) return false;
    // A quaternion of length zero (or one whose square overflows) is no rotation: normalising it
    // would give NaN.
    const double length = std::sqrt(double{e[0]} * e[0] + double{e[1]} * e[1] +
                                    double{e[2]} * e[2] + double{e[3]} * e[3]);
    if (!(length > 1e-6 && length < static_cast<double>(std::numeric_limits<float>::max())))
      return false;
    // Content lists x, y, z, w, but the constructor takes w first, hence e[3] in front.
    // Normalising lets content give a quaternion of another length.
    out = glm::normalize(Quat(e[3], e[0], e[1], e[2]));
    return true;
  }
  return false;
}

// Accepts a registered name or number and reports its own errors, so the caller must not add
// another. For an enumeration that is not registered only numbers work, limited by min..max alone.
// `out` is written only when the result is true.
bool ReadEnum(std::type_index type, const nlohmann::json& v, int& out, ReadContext& ctx,
              const std::string& path, long long min, long long max) {
  const EnumInfo* info = TypeRegistry::Global().FindEnum(type);
  std::string names;
  if (info != nullptr)
    for (const auto& [name, value] : info->values) names += (names.empty() ? "" : ", ") + name;
  if (v.is_number()) {
    // A number must be one of the registered values (code switches over them and indexes tables
    // with them), and always fit the enumeration's own type.
    long long value = 0;
    const bool fits = ReadInteger(v, min, max, value);
    // `fits` is tested first so that NameOf is asked only about a value that ReadInteger accepted
    // and set.
    const bool known =
        info == nullptr || (fits && info->NameOf(static_cast<int>(value)) != nullptr);
    if (fits && known) {
      out = static_cast<int>(value);
      return true;
    }
    // Lists the numbers in the same order as `names`, so the two lists in the message can be
    // matched up.
    std::string numbers;
    if (info != nullptr)
      for (const auto& [name, number] : info->values)
        numbers += (numbers.empty() ? "" : ", ") + std::to_string(number);
    ctx.Expected(path,
                 info != nullptr
                     ? "one of " + names + " (or their numbers " + numbers + ")"
                     : "an integer from " + std::to_string(min) + " to " + std::to_string(max),
                 v);
    return false;
  }
  if (v.is_string() && info != nullptr) {
    const std::string name = v.get<std::string>();
    if (auto value = info->ValueOf(name)) {
      out = *value;
      return true;
    }
    // The registered names are collected only on failure, for UnknownNameText to build its message
    // from.
    std::vector<std::string> known;
    for (const auto& [n, number] : info->values) known.push_back(n);
    ctx.Error(path, UnknownNameText("value", name, known, info->fullName) + " (or a number)");
    return false;
  }
  ctx.Expected(path, info != nullptr ? "one of " + names + " (or a number)" : "a number", v);
  return false;
}

void ReadReference(const nlohmann::json& v, ReadContext& ctx, const std::string& path,
                   const std::string& expected, std::function<std::string(Object*)> assign) {
  // Null is a valid "no reference": `assign` is not called and no error is added, so the field
  // keeps what it held.
  if (v.is_null()) return;
  // Requiring exactly one key refuses a mix of "ref" and "template" as well as stray keys; these
  // fall through to the Expected error at the end.
  if (v.is_object() && v.size() == 1 && v.contains("ref") && v["ref"].is_string()) {
    // The id is not looked up here: `assign` goes along with the request, so whatever it captured
    // must still be valid when it is called.
    ctx.RequestRef(v["ref"].get<std::string>(), path, std::move(assign));
    return;
  }
  if (v.is_object() && v.size() == 1 && v.contains("template") && v["template"].is_string()) {
    SceneObject* root = ctx.LoadTemplate(v["template"].get<std::string>(), path + "/template");
    if (root == nullptr) return;  // the template's own errors are reported
    // A template's root is at hand at once, so `assign` runs now. A text returned by it is the
    // reason for a refusal, and an empty one means success.
    const std::string error = assign(root);
    if (!error.empty()) ctx.Error(path, error);
    return;
  }
  ctx.Expected(path, expected, v);
}

// Tries the target itself, then the components of a scene object, then the object that owns a
// component. A component of the wrong type therefore never leads to a sibling component. Null
// means that nothing fits.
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

std::string WithArticle(const std::string& name) {
  const char first = name.empty() ? 'x' : static_cast<char>(std::tolower(name[0]));
  const bool vowel = first == 'a' || first == 'e' || first == 'i' || first == 'o' || first == 'u';
  return (vowel ? "an " : "a ") + name;
}

static const FieldInfo* FindField(const TypeInfo& info, const std::string& name) {
  for (const FieldInfo& f : info.fields)
    if (f.name == name) return &f;
  return nullptr;
}

// Fields whose keys are absent from the JSON keep the values they already have in `self`, which is
// how defaults survive. Each bad key or value adds its own error and reading goes on, so one pass
// can report several.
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
  // Follows the JSON object's own key order rather than the order in which fields were registered.
  for (auto it = v.begin(); it != v.end(); ++it) {
    const FieldInfo* f = FindField(*info, it.key());
    if (f == nullptr) {
      ctx.Error(path + "/" + it.key(),
                UnknownNameText("field", it.key(), info->FieldNames(), info->fullName,
                                "`sightline types --fields " + info->fullName + "` lists them"));
      continue;
    }
    ReadField(*f, self, it.value(), ctx, path + "/" + it.key());
  }
}

// Copies the registered fields through their codecs, so references nested in them are remapped.
// For an unregistered type it does nothing, and `dst` keeps whatever the caller assigned before.
void CopyRecord(std::type_index type, const void* src, void* dst, const CopyContext& ctx) {
  const TypeInfo* info = TypeRegistry::Global().Find(type);
  if (info == nullptr) return;
  for (const FieldInfo& f : info->fields)
    f.codec->Copy(f.access(const_cast<void*>(src)), f.access(dst), ctx);
}

namespace {

// Checks an entry's method against its resolved target and sets the target when it has the
// method; the argument (already read, references included) must fit the method's kind.
void CheckCallbackMethod(CallbackEntry& entry, Object& target, const nlohmann::json& arg,
                         ReadContext& ctx, const std::string& at) {
  const TypeRegistry& registry = TypeRegistry::Global();
  const TypeInfo* type = registry.FindFor(target);
  // An unregistered type has no full name, so the object's own name stands in. Its method lookup
  // then yields null and ends in the error below.
  const std::string typeName = type != nullptr ? type->fullName : target.GetName();
  const MethodInfo* method = type != nullptr ? type->FindMethod(entry.method) : nullptr;
  if (method == nullptr) {
    ctx.Error(at + "/method",
              UnknownNameText("method", entry.method,
                              type != nullptr ? type->MethodNames() : std::vector<std::string>(),
                              typeName, "`sightline types --fields " + typeName + "` lists them"));
    return;
  }
  // An argument that was absent or null leaves the monostate in place. Such an entry passes
  // without asking Accepts, whatever the method takes.
  const bool given = !std::holds_alternative<std::monostate>(entry.argument);
  if (given && method->argKind == "none") {
    ctx.Warning(at + "/arg", "the method '" + entry.method + "' of " + typeName +
                                 " takes no argument; the argument is ignored");
  } else if (given && !method->Accepts(entry.argument)) {
    // The JSON of a reference shows only an id, so for a resolved one the text is replaced by the
    // object's name and type, which show why it did not fit.
    std::string got = JsonKind(arg);
    if (const auto* ref = std::get_if<Ref<Object>>(&entry.argument); ref && ref->Get()) {
      const TypeInfo* argType = registry.FindFor(*ref->Get());
      got = "a reference to '" + ref->Get()->GetName() + "'" +
            (argType != nullptr ? " (" + argType->fullName + ")" : "");
    }
    ctx.Error(at + "/arg", "the method '" + entry.method + "' of " + typeName + " takes " +
                               method->DescribeArg() + ", got " + got);
    return;
  }
  // Set last, so an entry that failed a check above is left without a target.
  entry.target = Ref<Object>(&target);
}

}  // namespace

void ReadCallbackList(CallbackList& list, const nlohmann::json& v, ReadContext& ctx,
                      const std::string& path) {
  if (!v.is_array()) {
    ctx.Expected(path, "an array of callback entries", v);
    return;
  }
  static const std::vector<std::string> keys = {"target", "method", "arg"};
  list.entries.clear();
  // Sized once, before any entry is read, because the functions passed to ReadReference keep
  // pointers to entries and growing the vector later would move them. Index i matches the JSON
  // index, and a malformed element leaves a default entry in its place.
  list.entries.resize(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    const std::string at = path + "/" + std::to_string(i);
    const nlohmann::json& e = v[i];
    if (!e.is_object()) {
      ctx.Expected(at, "{\"target\": {\"ref\": id}, \"method\": name, \"arg\": value}", e);
      continue;
    }
    for (auto it = e.begin(); it != e.end(); ++it) {
      // An unknown key is reported, but the entry is still read if its required keys are in order.
      if (std::find(keys.begin(), keys.end(), it.key()) == keys.end())
        ctx.Error(at + "/" + it.key(), UnknownNameText("key", it.key(), keys, "a callback entry"));
    }
    // Both required keys are checked before giving up, so an entry that lacks both gets two
    // errors.
    bool complete = true;
    for (const char* key : {"target", "method"}) {
      if (!e.contains(key)) {
        ctx.Error(at, std::string("missing key '") + key + "'");
        complete = false;
      }
    }
    if (e.contains("method") && !e["method"].is_string()) {
      ctx.Expected(at + "/method", "a method name", e["method"]);
      complete = false;
    }
    // The code below relies on this: reading a missing key from a const JSON object is undefined,
    // and getting a string from another type throws.
    if (!complete) continue;
    CallbackEntry* entry = &list.entries[i];
    entry->method = e["method"].get<std::string>();
    // A copy, since the function given to ReadReference needs it for its error text and may run
    // when `v` is gone. It is null when there is no "arg".
    const nlohmann::json arg = e.value("arg", nlohmann::json());
    if (e.contains("arg")) {
      const nlohmann::json& a = e["arg"];
      // The order of the tests picks the stored kind: 2 is stored as an int and 2.0 as a float,
      // because is_number would match both.
      if (a.is_boolean()) {
        entry->argument = a.get<bool>();
      } else if (a.is_number_integer()) {
        int value = 0;
        if (ReadInt(a, value))
          entry->argument = value;
        else
          ctx.Expected(at + "/arg", IntExpectation(a), a);
      } else if (a.is_number()) {
        float value = 0;
        if (ReadFloat(a, value))
          entry->argument = value;
        else
          ctx.Expected(at + "/arg", FloatExpectation(a), a);
      } else if (a.is_string()) {
        entry->argument = a.get<std::string>();
      } else if (a.is_object()) {
        // Requested before the target, so that the target's check below sees the argument.
        ReadReference(a, ctx, at + "/arg", "an object reference",
                      [entry](Object* o) -> std::string {
                        entry->argument = Ref<Object>(o);
                        return {};
                      });
      } else if (!a.is_null()) {
        ctx.Expected(at + "/arg", "a bool, number, text or {\"ref\": id}", a);
      }
    }
    // The method can be checked only once the target's type is known, so the check runs inside
    // this function. Errors go to `ctx` directly, which is why it returns an empty text, and `ctx`
    // must outlive the request. A null target skips the check.
    ReadReference(e["target"], ctx, at + "/target", "{\"ref\": id}",
                  [entry, at, arg, &ctx](Object* o) -> std::string {
                    CheckCallbackMethod(*entry, *o, arg, ctx, at);
                    return {};
                  });
  }
}

void CopyCallbackList(const CallbackList& src, CallbackList& dst, const CopyContext& ctx) {
  // Copies methods and plain arguments as they are; the loop then replaces the object references,
  // both targets and arguments, by what ctx.Map gives for them. Empty references are left alone.
  dst.entries = src.entries;
  for (CallbackEntry& e : dst.entries) {
    if (Object* o = e.target.Get()) e.target = Ref<Object>(ctx.Map(o));
    if (auto* r = std::get_if<Ref<Object>>(&e.argument))
      if (Object* o = r->Get()) e.argument = Ref<Object>(ctx.Map(o));
  }
}

// Gives 100 for 100.0f and 0.1 for 0.1f. The bound of 1e15 keeps the cast well inside long long,
// and NaN and infinity fail it, so they never reach the cast.
nlohmann::json FloatJson(float value) {
  // A whole number as an integer (100, not 100.0), as content writes it.
  if (std::fabs(value) < 1e15f && value == std::trunc(value)) return static_cast<long long>(value);
  // Otherwise the shortest text that reads back as the same float, read as a double: the
  // reference shows 0.1 where the float holds 0.100000001490116...
  return WidenShortest(value);
}

nlohmann::json SchemaRef(const std::string& name) {
  return {{"$ref", "#/$defs/" + name}};
}

nlohmann::json IntSchema() {
  return {{"type", "integer"},
          {"minimum", std::numeric_limits<int>::min()},
          {"maximum", std::numeric_limits<int>::max()},
          {"description", "an integer"}};
}

// The object form lists every name as required and forbids others, matching the exact size check
// in ReadFloats. `count` may be at most 4, the number of names.
nlohmann::json InlineVecSchema(int count) {
  static const char* names[] = {"x", "y", "z", "w"};
  nlohmann::json properties = nlohmann::json::object();
  nlohmann::json required = nlohmann::json::array();
  for (int i = 0; i < count; ++i) {
    properties[names[i]] = {{"type", "number"}};
    required.push_back(names[i]);
  }
  return {{"description", "an array of " + std::to_string(count) + " numbers"},
          {"oneOf",
           {{{"type", "array"},
             {"items", {{"type", "number"}}},
             {"minItems", count},
             {"maxItems", count}},
            {{"type", "object"},
             {"properties", properties},
             {"required", required},
             {"additionalProperties", false}}}}};
}

nlohmann::json InlineRotationSchema() {
  return {{"description", "Euler angles [x, y, z] in degrees, or {\"quaternion\": [x, y, z, w]}"},
          {"oneOf",
           {{{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 3}, {"maxItems", 3}},
            {{"type", "object"},
             {"properties",
              {{"quaternion",
                {{"type", "array"},
                 {"items", {{"type", "number"}}},
                 {"minItems", 4},
                 {"maxItems", 4}}}}},
             {"required", {"quaternion"}},
             {"additionalProperties", false}}}}};
}

// Writes Euler angles even when the content gave a quaternion, so the text can differ from what
// was read.
nlohmann::json RotationToJson(const Quat& rotation) {
  const Vec3 euler = math::ToEuler(rotation);
  return {FloatJson(euler.x), FloatJson(euler.y), FloatJson(euler.z)};
}

// The pattern mirrors the checks in ReadColor: '#' followed by six or eight hex digits.
nlohmann::json InlineColorSchema() {
  return {{"description",
           "a colour: [r, g, b] or [r, g, b, a] in 0..1, or \"#RRGGBB\" / \"#RRGGBBAA\""},
          {"oneOf",
           {{{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 3}, {"maxItems", 4}},
            {{"type", "string"}, {"pattern", "^#([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"}}}}};
}

// Writes four numbers in every case, so a colour given as "#RRGGBB" comes back as an array with
// its alpha of 1.
nlohmann::json ColorToJson(const Color& color) {
  return {FloatJson(color.r), FloatJson(color.g), FloatJson(color.b), FloatJson(color.a)};
}

nlohmann::json EnumSchema(std::type_index type) {
  if (const EnumInfo* info = TypeRegistry::Global().FindEnum(type))
    return SchemaRef(info->fullName);
  return IntSchema();
}

std::string EnumDescribe(std::type_index type) {
  if (const EnumInfo* info = TypeRegistry::Global().FindEnum(type))
    return WithArticle(info->fullName) + " name or number";
  return "an enumeration number";
}

// Falls back to the number both for an unregistered enumeration and for a value without a name,
// such as a combination of flags that was not registered.
nlohmann::json EnumToJson(std::type_index type, int value) {
  if (const EnumInfo* info = TypeRegistry::Global().FindEnum(type))
    if (const std::string* name = info->NameOf(value)) return *name;
  return value;
}

// The same three forms that ReadReference takes. As extra keys are forbidden, an object with both
// "ref" and "template" matches neither alternative.
nlohmann::json InlineReferenceSchema() {
  return {{"description", "null, {\"ref\": id} or {\"template\": file}"},
          {"oneOf",
           {{{"type", "null"}},
            {{"type", "object"},
             {"properties", {{"ref", {{"type", "string"}, {"description", "an id of this file"}}}}},
             {"required", {"ref"}},
             {"additionalProperties", false}},
            {{"type", "object"},
             {"properties",
              {{"template",
                {{"type", "string"}, {"description", "a template file, relative to this file"}}}}},
             {"required", {"template"}},
             {"additionalProperties", false}}}}};
}

// "callback" is not among SharedSchemas, so the schema's writer has to supply that definition.
nlohmann::json CallbackListSchema() {
  return {
      {"type", "array"},
      {"description", "an array of {\"target\": {\"ref\": id}, \"method\": name, \"arg\": value}"},
      {"items", SchemaRef("callback")}};
}

namespace {

// The description beside "$ref" is the field's own; ResolveShared lets it replace the one in the
// definition.
nlohmann::json Shared(const std::string& name, const std::string& description) {
  return {{"$ref", "#/$defs/" + name}, {"description", description}};
}

}  // namespace

// Built on the first call and then reused. The keys must match the names passed to Shared,
// including "vector2" to "vector4", which VecSchema puts together from its count.
const nlohmann::json& SharedSchemas() {
  static const nlohmann::json shared = {
      {"vector2", InlineVecSchema(2)}, {"vector3", InlineVecSchema(3)},
      {"vector4", InlineVecSchema(4)}, {"rotation", InlineRotationSchema()},
      {"color", InlineColorSchema()},  {"reference", InlineReferenceSchema()}};
  return shared;
}

nlohmann::json ResolveShared(const nlohmann::json& schema) {
  if (!schema.is_object() || !schema.contains("$ref")) return schema;
  const std::string ref = schema["$ref"].get<std::string>();
  const std::string prefix = "#/$defs/";
  // rfind with position 0 tests whether the text starts with the prefix. References to records and
  // enumerations carry the prefix too but are not in the shared set, so they come back unchanged.
  if (ref.rfind(prefix, 0) != 0 || !SharedSchemas().contains(ref.substr(prefix.size())))
    return schema;
  // Works on a copy, as the shared definitions are const. For VecSchema(3) the result holds the
  // "oneOf" of vector3 and the caller's description, since the loop below overwrites equal keys.
  nlohmann::json out = SharedSchemas()[ref.substr(prefix.size())];
  for (auto it = schema.begin(); it != schema.end(); ++it)
    if (it.key() != "$ref") out[it.key()] = it.value();
  return out;
}

// Only counts 2 to 4 have a definition to refer to.
nlohmann::json VecSchema(int count) {
  return Shared("vector" + std::to_string(count),
                "an array of " + std::to_string(count) + " numbers");
}

nlohmann::json RotationSchema() {
  return Shared("rotation", "Euler angles [x, y, z] in degrees");
}

nlohmann::json ColorSchema() {
  return Shared("color",
                "a colour: [r, g, b] or [r, g, b, a] in 0..1, or \"#RRGGBB\" / \"#RRGGBBAA\"");
}

nlohmann::json ReferenceSchema(const std::string& description) {
  return Shared("reference", description);
}

// All or nothing: one field without an authored form, such as a reference that was set, makes the
// whole record return nothing instead of an object with a gap. An unregistered type returns
// nothing too.
std::optional<nlohmann::json> RecordToJson(std::type_index type, const void* self) {
  const TypeInfo* info = TypeRegistry::Global().Find(type);
  if (info == nullptr) return std::nullopt;
  nlohmann::json out = nlohmann::json::object();
  for (const FieldInfo& f : info->fields) {
    std::optional<nlohmann::json> value = f.codec->ToJson(f.access(const_cast<void*>(self)));
    if (!value) return std::nullopt;
    out[f.name] = std::move(*value);
  }
  return out;
}

}  // namespace codec_detail
}  // namespace engine
