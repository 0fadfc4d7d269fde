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

}  // namespace engine
