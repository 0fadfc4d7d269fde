#pragma once
// AnimationEventArg: the optional argument of an animation event, authored as a plain JSON value:
// absent or null (no argument), true/false (bool), a whole number such as 2 (int), a number with
// a fraction or exponent such as 2.0 (float), or a text (string).

#include <memory>
#include <string>

#include "engine/reflect/field_codec.h"
#include "engine/reflect/method_arg.h"

namespace engine {

struct AnimationEventArg {
  MethodArg value;
};

template <>
struct CodecFor<AnimationEventArg> {
  struct Codec : ValueCodec<AnimationEventArg> {
    void Read(void* field, const nlohmann::json& value, ReadContext& ctx,
              const std::string& path) const override;
    std::string Describe() const override;
    nlohmann::json Schema() const override {
      return {{"type", {"null", "boolean", "number", "string"}}, {"description", Describe()}};
    }
    std::optional<nlohmann::json> ToJson(const void* field) const override;
  };
  static std::shared_ptr<FieldCodec> Make() { return std::make_shared<Codec>(); }
};

}  // namespace engine
