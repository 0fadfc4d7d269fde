#pragma once
// Field codecs: how an authored field is read from JSON and copied from one live object to
// another. Codecs are chosen by the field's C++ type through CodecFor<V>; areas add codecs for
// their own value types by specialising CodecFor.

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/reflect/content_error.h"

namespace engine {

class SceneObject;
class TypeRegistry;

/// What a codec needs while reading: error reporting, reference resolution, templates.
class ReadContext {
 public:
  virtual ~ReadContext() = default;

  /// Records an error at `path`: "expected <expected>, got <what the JSON holds>".
  void Expected(const std::string& path, const std::string& expected, const nlohmann::json& got);
  void Error(const std::string& path, const std::string& message);
  /// Records a warning at `path`: something that loads but is likely not what was meant (an
  /// argument that a method ignores). Warnings never stop a file from building.
  void Warning(const std::string& path, const std::string& message);

  /// Asks for the object or component with content id `id`. Once every object of the file
  /// exists, `assign` is called with it (or with null when the id is unknown, which is reported
  /// as a dangling reference); it returns an error text when the target does not fit, or "".
  virtual void RequestRef(const std::string& id, const std::string& path,
                          std::function<std::string(Object* target)> assign) = 0;
  /// Loads (once) the template file `file` and returns its root object, or null on errors.
  virtual SceneObject* LoadTemplate(const std::string& file, const std::string& path) = 0;

  const TypeRegistry& Registry() const { return *registry; }

  std::string file;
  std::vector<ContentError> errors;
  std::vector<ContentError> warnings;
  const TypeRegistry* registry = nullptr;
};

/// Remaps references while copying: objects inside the copied hierarchy map to their copies.
/// Pairs are added while the copy is built, then sorted once (Seal) before fields are copied;
/// a flat sorted table costs no allocation per object, unlike a node-based map.
struct CopyContext {
  void Add(const Object* original, Object* copy) { pairs_.emplace_back(original, copy); }
  void Seal() { std::sort(pairs_.begin(), pairs_.end()); }
  void Reserve(size_t count) { pairs_.reserve(count); }
  /// The copy of `original`, or `original` itself when it was not copied.
  Object* Map(Object* original) const {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), original,
                               [](const auto& p, const Object* o) { return p.first < o; });
    return it != pairs_.end() && it->first == original ? it->second : original;
  }

 private:
  std::vector<std::pair<const Object*, Object*>> pairs_;
};

class FieldCodec {
 public:
  virtual ~FieldCodec() = default;
  /// Reads `value` into the field at `field`; reports problems to `ctx` under `path`.
  virtual void Read(void* field, const nlohmann::json& value, ReadContext& ctx,
                    const std::string& path) const = 0;
  /// Copies the field value from `src` to `dst`, remapping references.
  virtual void Copy(const void* src, void* dst, const CopyContext& ctx) const = 0;
  /// Short description of the accepted JSON, for error texts ("a number", "[x, y, z]").
  virtual std::string Describe() const = 0;
  /// A JSON Schema of the accepted values, for the content schema that editors read. Records and
  /// enumerations are "$ref"s to "#/$defs/<full name>", which the schema's writer defines. The
  /// default accepts anything and carries the description only.
  virtual nlohmann::json Schema() const { return {{"description", Describe()}}; }
  /// The value at `field` as content would author it (a field's default, for the reference), or
  /// nothing when it has no authored form (a reference to a live object, a loaded asset).
  virtual std::optional<nlohmann::json> ToJson(const void* field) const {
    (void)field;
    return std::nullopt;
  }
};

/// Primary template: record types registered with TypeRegistry::Record (see codecs.h).
template <class V, class Enable = void>
struct CodecFor;

/// Helper for codecs of value types that copy by assignment.
template <class V>
class ValueCodec : public FieldCodec {
 public:
  void Copy(const void* src, void* dst, const CopyContext&) const override {
    *static_cast<V*>(dst) = *static_cast<const V*>(src);
  }
};

/// A short text of what a JSON value is, for error messages.
std::string JsonKind(const nlohmann::json& value);

}  // namespace engine
