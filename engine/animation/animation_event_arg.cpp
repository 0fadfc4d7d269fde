/*
 * Converts an event argument between JSON and MethodArg, letting the JSON kind pick the
 * alternative that is stored. Read and ToJson mirror each other, so a value written out reads back
 * as the same kind. This matters because 2 is stored as an int and 2.0 as a float.
 */
#include "engine/animation/animation_event_arg.h"

#include "engine/reflect/codecs.h"

namespace engine {

void CodecFor<AnimationEventArg>::Codec::Read(void* field, const nlohmann::json& value,
                                              ReadContext& ctx, const std::string& path) const {
  MethodArg& out = static_cast<AnimationEventArg*>(field)->value;
  if (value.is_null()) {
    out = std::monostate{};
  } else if (value.is_boolean()) {
    out = value.get<bool>();
  } else if (value.is_number_integer()) {
    // The number is read into a local first, so one that ReadInt rejects reports an error and
    // leaves the field as it was.
    int number = 0;
    if (codec_detail::ReadInt(value, number))
      out = number;
    else
      ctx.Expected(path, codec_detail::IntExpectation(value), value);
  } else if (value.is_number_float()) {
    float number = 0;
    if (codec_detail::ReadFloat(value, number))
      out = number;
    else
      ctx.Expected(path, codec_detail::FloatExpectation(value), value);
  } else if (value.is_string()) {
    out = value.get<std::string>();
  } else {
    ctx.Expected(path, Describe(), value);
  }
}

std::string CodecFor<AnimationEventArg>::Codec::Describe() const {
  return "null, true or false, a number or a text";
}

std::optional<nlohmann::json> CodecFor<AnimationEventArg>::Codec::ToJson(const void* field) const {
  const MethodArg& value = static_cast<const AnimationEventArg*>(field)->value;
  if (const auto* b = std::get_if<bool>(&value)) return nlohmann::json(*b);
  if (const auto* i = std::get_if<int>(&value)) return nlohmann::json(*i);
  // Floats go through FloatJson, not the plain JSON constructor used for the other kinds.
  if (const auto* f = std::get_if<float>(&value)) return codec_detail::FloatJson(*f);
  if (const auto* s = std::get_if<std::string>(&value)) return nlohmann::json(*s);
  if (std::holds_alternative<std::monostate>(value)) return nlohmann::json(nullptr);
  // Any other alternative of MethodArg has no JSON form here.
  return std::nullopt;
}

}  // namespace engine
