#pragma once
// Sprite: a picture that an image shows, named by the path of its image file (relative to the
// content folder). An empty path means no picture; a front end draws a plain rectangle of the
// image's colour then. Authored as a text: "sprite": "icons/fire.png" (or null for none).

#include <memory>
#include <string>

#include "engine/reflect/field_codec.h"

namespace engine {

struct Sprite {
  std::string path;

  bool IsEmpty() const { return path.empty(); }
  bool operator==(const Sprite&) const = default;
};

template <>
struct CodecFor<Sprite> {
  struct Codec : ValueCodec<Sprite> {
    void Read(void* field, const nlohmann::json& value, ReadContext& ctx,
              const std::string& path) const override {
      if (value.is_null()) {
        *static_cast<Sprite*>(field) = Sprite{};
      } else if (value.is_string()) {
        *static_cast<Sprite*>(field) = Sprite{value.get<std::string>()};
      } else {
        ctx.Expected(path, Describe(), value);
      }
    }
    std::string Describe() const override { return "a picture file name or null"; }
    nlohmann::json Schema() const override {
      return {{"type", {"string", "null"}}, {"description", Describe()}};
    }
    std::optional<nlohmann::json> ToJson(const void* field) const override {
      const auto& sprite = *static_cast<const Sprite*>(field);
      return sprite.IsEmpty() ? nlohmann::json(nullptr) : nlohmann::json(sprite.path);
    }
  };
  static std::shared_ptr<FieldCodec> Make() { return std::make_shared<Codec>(); }
};

}  // namespace engine
