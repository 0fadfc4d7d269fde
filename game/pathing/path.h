#pragma once
// Path: an ordered list of waypoints that a path agent visits, optionally over and over. It is a
// plain value kept inside components (a PathAsComponent, an agent); an agent's own path may be
// unset (std::optional), which content writes by leaving the field out or as null.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/reflect/codecs.h"
#include "engine/reflect/field_codec.h"

namespace Pathing {

class NodeBehaviour;

struct Path {
  /// Authored: the waypoints in visiting order.
  std::vector<engine::Ref<NodeBehaviour>> nodes;
  /// Authored: after the last node, start again at the first. A looping path needs a node.
  bool loop = false;
};

}  // namespace Pathing

namespace engine {

/// An agent's path that may be unset: null (or no field) leaves it unset, an object of the
/// path's fields sets it.
template <>
struct CodecFor<std::optional<Pathing::Path>> {
  struct Codec : FieldCodec {
    std::shared_ptr<FieldCodec> path = CodecFor<Pathing::Path>::Make();
    void Read(void* f, const nlohmann::json& v, ReadContext& ctx,
              const std::string& p) const override {
      auto& field = *static_cast<std::optional<Pathing::Path>*>(f);
      if (v.is_null()) {
        field.reset();
        return;
      }
      // Read in place: references resolve into the field itself once the file is built.
      field.emplace();
      path->Read(&*field, v, ctx, p);
    }
    void Copy(const void* s, void* d, const CopyContext& ctx) const override {
      const auto& src = *static_cast<const std::optional<Pathing::Path>*>(s);
      auto& dst = *static_cast<std::optional<Pathing::Path>*>(d);
      if (!src) {
        dst.reset();
        return;
      }
      dst.emplace();
      path->Copy(&*src, &*dst, ctx);
    }
    std::string Describe() const override { return "null or " + path->Describe(); }
    nlohmann::json Schema() const override {
      return {{"description", Describe()}, {"oneOf", {{{"type", "null"}}, path->Schema()}}};
    }
    std::optional<nlohmann::json> ToJson(const void* f) const override {
      const auto& field = *static_cast<const std::optional<Pathing::Path>*>(f);
      if (!field) return nlohmann::json(nullptr);
      return path->ToJson(&*field);
    }
  };
  static std::shared_ptr<FieldCodec> Make() { return std::make_shared<Codec>(); }
};

}  // namespace engine
