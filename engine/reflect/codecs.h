#pragma once
// The standard field codecs: bool, int, float, text, enumerations (by name or number),
// 2/3/4-vectors, rotations (Euler degrees), colours, references ({"ref": "id"} to an object or
// component of the file, {"template": "file"} to a template file), lists, nested records and
// callback lists.

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/callback_list.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/reflect/field_codec.h"

namespace engine {

class SceneObject;

// Non-template parts, in codecs.cpp.
namespace codec_detail {
bool ReadBool(const nlohmann::json& v, bool& out);
/// Reads a whole number in min..max (bounds exact in a double): an integer, or a number without
/// a fraction. False for anything else, a number out of range included.
bool ReadInteger(const nlohmann::json& v, long long min, long long max, long long& out);
/// ReadInteger in the range of an int.
bool ReadInt(const nlohmann::json& v, int& out);
/// What an int field expects, for the error text of `v` (which ReadInt refused).
std::string IntExpectation(const nlohmann::json& v);
/// Reads a number within the range of a float; false for anything else.
bool ReadFloat(const nlohmann::json& v, float& out);
/// What a float field expects, for the error text of `v` (which ReadFloat refused).
std::string FloatExpectation(const nlohmann::json& v);
bool ReadFloats(const nlohmann::json& v, float* out, int count);
bool ReadColor(const nlohmann::json& v, Color& out);
bool ReadRotation(const nlohmann::json& v, Quat& out);
/// Reads an enum value by name or number; reports errors itself. A number must be a registered
/// value of the enumeration (when it is registered) and lie in min..max, the range of its type.
bool ReadEnum(std::type_index type, const nlohmann::json& v, int& out, ReadContext& ctx,
              const std::string& path, long long min, long long max);
/// Reads {"ref": id} / {"template": file} / null. Calls `assign` with the resolved object.
void ReadReference(const nlohmann::json& v, ReadContext& ctx, const std::string& path,
                   const std::string& expected, std::function<std::string(Object*)> assign);
/// Reads a record's JSON object into `self` using the registered fields of `type`.
void ReadRecord(std::type_index type, void* self, const nlohmann::json& v, ReadContext& ctx,
                const std::string& path);
void CopyRecord(std::type_index type, const void* src, void* dst, const CopyContext& ctx);
void ReadCallbackList(CallbackList& list, const nlohmann::json& v, ReadContext& ctx,
                      const std::string& path);
void CopyCallbackList(const CallbackList& src, CallbackList& dst, const CopyContext& ctx);
/// Resolves `target` into a T: the object itself, or the first matching component of a
/// SceneObject. Returns null when nothing fits.
Object* MatchTarget(Object* target, const std::function<bool(Object*)>& fits);
std::string TypeNameOf(std::type_index type);
/// "a Weapon.GenericWeapon", "an Engine.Transform".
std::string WithArticle(const std::string& name);

// Schemas and authored forms of values (see FieldCodec::Schema and ToJson).
/// A float as JSON with its shortest decimal form (0.1f is 0.1, not 0.10000000149011612).
nlohmann::json FloatJson(float value);
/// {"$ref": "#/$defs/<name>"}: a record or enumeration that the schema's writer defines.
nlohmann::json SchemaRef(const std::string& name);
nlohmann::json IntSchema();
/// The definitions that the schemas below refer to ("vector2" .. "vector4", "rotation", "color",
/// "reference"), for the schema's writer to place under "$defs".
const nlohmann::json& SharedSchemas();
/// `schema` with a reference to one of the shared definitions replaced by the definition (its
/// other keys kept), so that keywords can be added to it; anything else unchanged.
nlohmann::json ResolveShared(const nlohmann::json& schema);
nlohmann::json VecSchema(int count);
nlohmann::json RotationSchema();
nlohmann::json RotationToJson(const Quat& rotation);
nlohmann::json ColorSchema();
nlohmann::json ColorToJson(const Color& color);
/// The enumeration's definition reference, or an integer schema when it is not registered.
nlohmann::json EnumSchema(std::type_index type);
/// "a <full name> name or number".
std::string EnumDescribe(std::type_index type);
/// The value's registered name, or its number when it has none.
nlohmann::json EnumToJson(std::type_index type, int value);
nlohmann::json ReferenceSchema(const std::string& description);
nlohmann::json CallbackListSchema();
/// The record's registered fields as an object; nothing when a field has no authored form.
std::optional<nlohmann::json> RecordToJson(std::type_index type, const void* self);
}  // namespace codec_detail

template <>
struct CodecFor<bool> {
  struct Codec : ValueCodec<bool> {
    void Read(void* f, const nlohmann::json& v, ReadContext& ctx,
              const std::string& p) const override {
      if (!codec_detail::ReadBool(v, *static_cast<bool*>(f))) ctx.Expected(p, Describe(), v);
    }
    std::string Describe() const override { return "true or false"; }
    nlohmann::json Schema() const override {
      return {{"type", "boolean"}, {"description", Describe()}};
    }
    std::optional<nlohmann::json> ToJson(const void* f) const override {
      return nlohmann::json(*static_cast<const bool*>(f));
    }
  };
  static std::shared_ptr<FieldCodec> Make() { return std::make_shared<Codec>(); }
};

template <>
struct CodecFor<int> {
  struct Codec : ValueCodec<int> {
    void Read(void* f, const nlohmann::json& v, ReadContext& ctx,
              const std::string& p) const override {
      if (!codec_detail::ReadInt(v, *static_cast<int*>(f)))
        ctx.Expected(p, codec_detail::IntExpectation(v), v);
    }
    std::string Describe() const override { return "an integer"; }
    nlohmann::json Schema() const override { return codec_detail::IntSchema(); }
    std::optional<nlohmann::json> ToJson(const void* f) const override {
      return nlohmann::json(*static_cast<const int*>(f));
    }
  };
  static std::shared_ptr<FieldCodec> Make() { return std::make_shared<Codec>(); }
};

template <>
struct CodecFor<float> {
  struct Codec : ValueCodec<float> {
    void Read(void* f, const nlohmann::json& v, ReadContext& ctx,
              const std::string& p) const override {
      if (!codec_detail::ReadFloat(v, *static_cast<float*>(f)))
        ctx.Expected(p, codec_detail::FloatExpectation(v), v);
    }
    std::string Describe() const override { return "a number"; }
    nlohmann::json Schema() const override {
      return {{"type", "number"}, {"description", Describe()}};
    }
    std::optional<nlohmann::json> ToJson(const void* f) const override {
      return codec_detail::FloatJson(*static_cast<const float*>(f));
    }
  };
  static std::shared_ptr<FieldCodec> Make() { return std::make_shared<Codec>(); }
};

template <>
struct CodecFor<std::string> {
  struct Codec : ValueCodec<std::string> {
    void Read(void* f, const nlohmann::json& v, ReadContext& ctx,
              const std::string& p) const override {
      if (!v.is_string()) {
        ctx.Expected(p, Describe(), v);
        return;
      }
      *static_cast<std::string*>(f) = v.get<std::string>();
    }
    std::string Describe() const override { return "a text"; }
    nlohmann::json Schema() const override {
      return {{"type", "string"}, {"description", Describe()}};
    }
    std::optional<nlohmann::json> ToJson(const void* f) const override {
      return nlohmann::json(*static_cast<const std::string*>(f));
    }
  };
  static std::shared_ptr<FieldCodec> Make() { return std::make_shared<Codec>(); }
};

template <class E>
struct CodecFor<E, std::enable_if_t<std::is_enum_v<E>>> {
  struct Codec : ValueCodec<E> {
    void Read(void* f, const nlohmann::json& v, ReadContext& ctx,
              const std::string& p) const override {
      using Underlying = std::underlying_type_t<E>;
      // Values are kept as int, so the range is that of the enumeration's type within int's.
      constexpr auto kTypeMin = +std::numeric_limits<Underlying>::min();
      constexpr auto kTypeMax = +std::numeric_limits<Underlying>::max();
      constexpr long long kMin = std::cmp_less(kTypeMin, std::numeric_limits<int>::min())
                                     ? std::numeric_limits<int>::min()
                                     : static_cast<long long>(kTypeMin);
      constexpr long long kMax = std::cmp_greater(kTypeMax, std::numeric_limits<int>::max())
                                     ? std::numeric_limits<int>::max()
                                     : static_cast<long long>(kTypeMax);
      int value = 0;
      if (codec_detail::ReadEnum(std::type_index(typeid(E)), v, value, ctx, p, kMin, kMax))
        *static_cast<E*>(f) = static_cast<E>(value);
    }
    std::string Describe() const override {
      return codec_detail::EnumDescribe(std::type_index(typeid(E)));
    }
    nlohmann::json Schema() const override {
      return codec_detail::EnumSchema(std::type_index(typeid(E)));
    }
    std::optional<nlohmann::json> ToJson(const void* f) const override {
      return codec_detail::EnumToJson(std::type_index(typeid(E)),
                                      static_cast<int>(*static_cast<const E*>(f)));
    }
  };
  static std::shared_ptr<FieldCodec> Make() { return std::make_shared<Codec>(); }
};

template <int N>
struct VecCodec : ValueCodec<glm::vec<N, float, glm::defaultp>> {
  void Read(void* f, const nlohmann::json& v, ReadContext& ctx,
            const std::string& p) const override {
    auto* out = static_cast<glm::vec<N, float, glm::defaultp>*>(f);
    float values[4] = {0, 0, 0, 0};
    if (!codec_detail::ReadFloats(v, values, N)) {
      ctx.Expected(p, Describe(), v);
      return;
    }
    for (int i = 0; i < N; ++i) (*out)[i] = values[i];
  }
  std::string Describe() const override { return "an array of " + std::to_string(N) + " numbers"; }
  nlohmann::json Schema() const override { return codec_detail::VecSchema(N); }
  std::optional<nlohmann::json> ToJson(const void* f) const override {
    const auto& v = *static_cast<const glm::vec<N, float, glm::defaultp>*>(f);
    nlohmann::json out = nlohmann::json::array();
    for (int i = 0; i < N; ++i) out.push_back(codec_detail::FloatJson(v[i]));
    return out;
  }
};
template <>
struct CodecFor<Vec2> {
  static std::shared_ptr<FieldCodec> Make() { return std::make_shared<VecCodec<2>>(); }
};
template <>
struct CodecFor<Vec3> {
  static std::shared_ptr<FieldCodec> Make() { return std::make_shared<VecCodec<3>>(); }
};
template <>
struct CodecFor<Vec4> {
  static std::shared_ptr<FieldCodec> Make() { return std::make_shared<VecCodec<4>>(); }
};

template <>
struct CodecFor<Quat> {
  struct Codec : ValueCodec<Quat> {
    void Read(void* f, const nlohmann::json& v, ReadContext& ctx,
              const std::string& p) const override {
      if (!codec_detail::ReadRotation(v, *static_cast<Quat*>(f))) ctx.Expected(p, Describe(), v);
    }
    std::string Describe() const override { return "Euler angles [x, y, z] in degrees"; }
    nlohmann::json Schema() const override { return codec_detail::RotationSchema(); }
    std::optional<nlohmann::json> ToJson(const void* f) const override {
      return codec_detail::RotationToJson(*static_cast<const Quat*>(f));
    }
  };
  static std::shared_ptr<FieldCodec> Make() { return std::make_shared<Codec>(); }
};

template <>
struct CodecFor<Color> {
  struct Codec : ValueCodec<Color> {
    void Read(void* f, const nlohmann::json& v, ReadContext& ctx,
              const std::string& p) const override {
      if (!codec_detail::ReadColor(v, *static_cast<Color*>(f))) ctx.Expected(p, Describe(), v);
    }
    std::string Describe() const override {
      return "a colour: [r, g, b] or [r, g, b, a] in 0..1, or \"#RRGGBB\" / \"#RRGGBBAA\"";
    }
    nlohmann::json Schema() const override { return codec_detail::ColorSchema(); }
    std::optional<nlohmann::json> ToJson(const void* f) const override {
      return codec_detail::ColorToJson(*static_cast<const Color*>(f));
    }
  };
  static std::shared_ptr<FieldCodec> Make() { return std::make_shared<Codec>(); }
};

template <class T>
struct CodecFor<Ref<T>> {
  struct Codec : FieldCodec {
    void Read(void* f, const nlohmann::json& v, ReadContext& ctx,
              const std::string& p) const override {
      auto* field = static_cast<Ref<T>*>(f);
      codec_detail::ReadReference(v, ctx, p, Describe(), [field](Object* target) -> std::string {
        Object* match = codec_detail::MatchTarget(
            target, [](Object* o) { return dynamic_cast<T*>(o) != nullptr; });
        if (match == nullptr)
          return "expected a reference to " + codec_detail::TypeNameOf(typeid(T));
        *field = Ref<T>(dynamic_cast<T*>(match));
        return {};
      });
    }
    void Copy(const void* s, void* d, const CopyContext& ctx) const override {
      const auto& src = *static_cast<const Ref<T>*>(s);
      auto& dst = *static_cast<Ref<T>*>(d);
      T* p = src.Get();
      if (p == nullptr) {
        dst = Ref<T>();
        return;
      }
      Object* mapped = ctx.Map(detail::AsObject(p));
      dst = Ref<T>(dynamic_cast<T*>(mapped));
    }
    std::string Describe() const override {
      return "{\"ref\": id} or {\"template\": file} naming " +
             codec_detail::WithArticle(codec_detail::TypeNameOf(typeid(T)));
    }
    nlohmann::json Schema() const override { return codec_detail::ReferenceSchema(Describe()); }
    std::optional<nlohmann::json> ToJson(const void* f) const override {
      // A default names nothing; a set reference points at a live object, which has no id here.
      if (static_cast<const Ref<T>*>(f)->WasSet()) return std::nullopt;
      return nlohmann::json(nullptr);
    }
  };
  static std::shared_ptr<FieldCodec> Make() { return std::make_shared<Codec>(); }
};

template <class V>
struct CodecFor<std::vector<V>> {
  struct Codec : FieldCodec {
    std::shared_ptr<FieldCodec> element = CodecFor<V>::Make();
    void Read(void* f, const nlohmann::json& v, ReadContext& ctx,
              const std::string& p) const override {
      auto* out = static_cast<std::vector<V>*>(f);
      if (!v.is_array()) {
        ctx.Expected(p, Describe(), v);
        return;
      }
      out->clear();
      out->resize(v.size());
      for (size_t i = 0; i < v.size(); ++i)
        element->Read(&(*out)[i], v[i], ctx, p + "/" + std::to_string(i));
    }
    void Copy(const void* s, void* d, const CopyContext& ctx) const override {
      const auto& src = *static_cast<const std::vector<V>*>(s);
      auto& dst = *static_cast<std::vector<V>*>(d);
      dst.clear();
      dst.resize(src.size());
      for (size_t i = 0; i < src.size(); ++i) element->Copy(&src[i], &dst[i], ctx);
    }
    std::string Describe() const override { return "an array of " + element->Describe(); }
    nlohmann::json Schema() const override {
      return {{"type", "array"}, {"items", element->Schema()}, {"description", Describe()}};
    }
    std::optional<nlohmann::json> ToJson(const void* f) const override {
      nlohmann::json out = nlohmann::json::array();
      for (const V& value : *static_cast<const std::vector<V>*>(f)) {
        std::optional<nlohmann::json> item = element->ToJson(&value);
        if (!item) return std::nullopt;
        out.push_back(std::move(*item));
      }
      return out;
    }
  };
  static std::shared_ptr<FieldCodec> Make() { return std::make_shared<Codec>(); }
};

template <>
struct CodecFor<CallbackList> {
  struct Codec : FieldCodec {
    void Read(void* f, const nlohmann::json& v, ReadContext& ctx,
              const std::string& p) const override {
      codec_detail::ReadCallbackList(*static_cast<CallbackList*>(f), v, ctx, p);
    }
    void Copy(const void* s, void* d, const CopyContext& ctx) const override {
      codec_detail::CopyCallbackList(*static_cast<const CallbackList*>(s),
                                     *static_cast<CallbackList*>(d), ctx);
    }
    std::string Describe() const override {
      return "an array of {\"target\": {\"ref\": id}, \"method\": name, \"arg\": value}";
    }
    nlohmann::json Schema() const override { return codec_detail::CallbackListSchema(); }
    std::optional<nlohmann::json> ToJson(const void* f) const override {
      // Entries name live targets, which have no id here; only an empty list has a form.
      if (!static_cast<const CallbackList*>(f)->entries.empty()) return std::nullopt;
      return nlohmann::json::array();
    }
  };
  static std::shared_ptr<FieldCodec> Make() { return std::make_shared<Codec>(); }
};

/// Records: any other class type, registered with TypeRegistry::Record.
template <class V, class Enable>
struct CodecFor {
  static_assert(std::is_class_v<V>, "No codec for this field type");
  struct Codec : FieldCodec {
    void Read(void* f, const nlohmann::json& v, ReadContext& ctx,
              const std::string& p) const override {
      codec_detail::ReadRecord(std::type_index(typeid(V)), f, v, ctx, p);
    }
    void Copy(const void* s, void* d, const CopyContext& ctx) const override {
      // Plain members first, then the registered fields again so that references remap.
      if constexpr (std::is_copy_assignable_v<V>) *static_cast<V*>(d) = *static_cast<const V*>(s);
      codec_detail::CopyRecord(std::type_index(typeid(V)), s, d, ctx);
    }
    std::string Describe() const override {
      return "an object of " + codec_detail::TypeNameOf(typeid(V));
    }
    nlohmann::json Schema() const override {
      return codec_detail::SchemaRef(codec_detail::TypeNameOf(typeid(V)));
    }
    std::optional<nlohmann::json> ToJson(const void* f) const override {
      return codec_detail::RecordToJson(std::type_index(typeid(V)), f);
    }
  };
  static std::shared_ptr<FieldCodec> Make() { return std::make_shared<Codec>(); }
};

}  // namespace engine
