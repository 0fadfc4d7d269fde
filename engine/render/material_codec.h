#pragma once
// The codec of material fields (see material.h for the JSON). Copies clone the material, so a
// copied renderer never shares a material with its original.

#include <memory>
#include <string>

#include "engine/reflect/field_codec.h"
#include "engine/render/material.h"

namespace engine {

template <>
struct CodecFor<std::shared_ptr<Material>> {
  struct Codec : FieldCodec {
    void Read(void* field, const nlohmann::json& value, ReadContext& ctx,
              const std::string& path) const override;
    void Copy(const void* src, void* dst, const CopyContext& ctx) const override;
    std::string Describe() const override;
    nlohmann::json Schema() const override;
    std::optional<nlohmann::json> ToJson(const void* field) const override;
  };
  static std::shared_ptr<FieldCodec> Make() { return std::make_shared<Codec>(); }
};

}  // namespace engine
