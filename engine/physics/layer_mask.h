#pragma once
// LayerMask: a set of physics layers as 32 bits (bit n is layer n), used by ray casts to choose
// which colliders they see. Content authors a mask as a number, as one layer name, or as an array
// of layer names and numbers.

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/field_codec.h"

namespace engine {

struct LayerMask {
  unsigned value = 0;

  constexpr LayerMask() = default;
  constexpr explicit LayerMask(unsigned bits) : value(bits) {}

  /// The mask of the named layers; names that no layer has add nothing.
  template <class... Names>
  static LayerMask GetMask(const Names&... names) {
    if constexpr (sizeof...(Names) == 0) {
      return LayerMask();
    } else {
      return GetMask({std::string_view(names)...});
    }
  }
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
  static LayerMask GetMask(const std::vector<std::string>& names);
  /// Layer number of `name` (-1 when unknown); the same as Physics::NameToLayer.
  static int NameToLayer(std::string_view name);
  /// Name of `layer` (empty when unnamed).
  static const std::string& LayerToName(int layer);

  static constexpr LayerMask Everything() { return LayerMask(~0u); }
  static constexpr LayerMask Nothing() { return LayerMask(0u); }
  /// The mask of one layer (0..31); an empty mask for numbers outside that range.
  static constexpr LayerMask OfLayer(int layer) {
    return layer >= 0 && layer < 32 ? LayerMask(1u << layer) : LayerMask();
  }
  /// Every layer except those the project leaves out of ray casts by default.
  static LayerMask DefaultRaycastLayers();

  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < 32 && (value >> layer & 1u) != 0;
  }
  constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
  constexpr LayerMask operator&(LayerMask o) const { return LayerMask(value & o.value); }
  constexpr LayerMask operator~() const { return LayerMask(~value); }
  constexpr bool operator==(const LayerMask&) const = default;
};

template <>
struct CodecFor<LayerMask> {
  struct Codec : ValueCodec<LayerMask> {
    void Read(void* field, const nlohmann::json& value, ReadContext& ctx,
              const std::string& path) const override;
    std::string Describe() const override;
    nlohmann::json Schema() const override;
    std::optional<nlohmann::json> ToJson(const void* field) const override;
  };
  static std::shared_ptr<FieldCodec> Make() { return std::make_shared<Codec>(); }
};

}  // namespace engine
