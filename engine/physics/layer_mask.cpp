/*
 * Converts between layer names, layer numbers and 32-bit masks, looking names up in the
 * process-wide PhysicsLayers table. The codec turns authored JSON into a mask: a bare integer is
 * taken as the mask's bits, while strings and array elements go through ReadLayer, which sets one
 * bit for each. The field is written only once the whole value has been read, so a bad value
 * leaves the mask as it was.
 */
#include "engine/physics/layer_mask.h"

#include "engine/core/closest_name.h"
#include "engine/physics/physics_layers.h"
#include "engine/reflect/codecs.h"

namespace engine {

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  LayerMask mask;
  // An unknown name comes back as -1, which OfLayer turns into an empty mask, so the union is
  // unchanged and no error is raised.
  for (std::string_view name : names) mask = mask | OfLayer(NameToLayer(name));
  return mask;
}

LayerMask LayerMask::GetMask(const std::vector<std::string>& names) {
  LayerMask mask;
  for (const std::string& name : names) mask = mask | OfLayer(NameToLayer(name));
  return mask;
}

int LayerMask::NameToLayer(std::string_view name) {
  return PhysicsLayers::Get().NameToLayer(name);
}

const std::string& LayerMask::LayerToName(int layer) {
  return PhysicsLayers::Get().LayerToName(layer);
}

LayerMask LayerMask::DefaultRaycastLayers() {
  return LayerMask(PhysicsLayers::Get().DefaultRaycastMask());
}

namespace {

// One element of an authored mask: a layer name or a layer number.
bool ReadLayer(const nlohmann::json& v, unsigned& bits, ReadContext& ctx, const std::string& path) {
  if (v.is_string()) {
    const std::string name = v.get<std::string>();
    const int layer = LayerMask::NameToLayer(name);
    if (layer < 0) {
      std::vector<std::string> names;
      for (int i = 0; i < PhysicsLayers::kCount; ++i)
        if (const std::string& known = LayerMask::LayerToName(i); !known.empty())
          names.push_back(known);
      ctx.Error(path, UnknownNameText("layer", name, names));
      return false;
    }
    bits |= 1u << layer;
    return true;
  }
  if (v.is_number_integer()) {
    long long layer = 0;
    if (!codec_detail::ReadInteger(v, 0, 31, layer)) {
      ctx.Expected(path, "a layer number in 0..31", v);
      return false;
    }
    bits |= 1u << layer;
    return true;
  }
  ctx.Expected(path, "a layer name or number", v);
  return false;
}

}  // namespace

void CodecFor<LayerMask>::Codec::Read(void* field, const nlohmann::json& value, ReadContext& ctx,
                                      const std::string& path) const {
  auto& mask = *static_cast<LayerMask*>(field);
  if (value.is_number_integer()) {
    // A whole mask as bits; -1 (all bits) is the usual way to write "everything".
    // Read with its sign: an unsigned 2^64 - 1 must not pass for -1.
    long long bits = 0;
    if (!codec_detail::ReadInteger(value, -2147483648LL, 4294967295LL, bits)) {
      ctx.Expected(path, Describe(), value);
      return;
    }
    // The cast wraps modulo 2^32, so -1 and 4294967295 both set all 32 bits. A bare 8 sets bit 3,
    // which is layer 3, whereas [8] in an array means layer 8, or 256 as bits.
    mask.value = static_cast<unsigned>(bits);
    return;
  }
  if (value.is_string()) {
    unsigned bits = 0;
    if (ReadLayer(value, bits, ctx, path)) mask.value = bits;
    return;
  }
  if (value.is_array()) {
    unsigned bits = 0;
    // ReadLayer stands before the && so that it runs for every element even after a failure, and
    // each bad entry is reported under its own index. An empty array yields an empty mask.
    bool ok = true;
    for (size_t i = 0; i < value.size(); ++i)
      ok = ReadLayer(value[i], bits, ctx, path + "/" + std::to_string(i)) && ok;
    if (ok) mask.value = bits;
    return;
  }
  ctx.Expected(path, Describe(), value);
}

std::string CodecFor<LayerMask>::Codec::Describe() const {
  return "a layer mask: a number, a layer name or an array of layer names";
}

nlohmann::json CodecFor<LayerMask>::Codec::Schema() const {
  const nlohmann::json layer = {{"oneOf",
                                 {{{"type", "string"}, {"description", "a layer name"}},
                                  {{"type", "integer"}, {"minimum", 0}, {"maximum", 31}}}}};
  // A bare string shares the name form of an array element, but a bare integer needs its own wider
  // range because it holds bits.
  return {{"description", Describe()},
          {"oneOf",
           {{{"type", "integer"}, {"minimum", -2147483648LL}, {"maximum", 4294967295LL}},
            layer.at("oneOf").at(0),
            {{"type", "array"}, {"items", layer}}}}};
}

std::optional<nlohmann::json> CodecFor<LayerMask>::Codec::ToJson(const void* field) const {
  // As bits: layer names depend on the settings of the content folder in use.
  const unsigned bits = static_cast<const LayerMask*>(field)->value;
  return bits == ~0u ? nlohmann::json(-1) : nlohmann::json(bits);
}

}  // namespace engine
