#pragma once
// Reading animation controller assets from JSON (see animation_controller_asset.h for the
// format). Files are loaded once per process and shared; a file with errors builds nothing.

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/animation/animation_controller_asset.h"
#include "engine/reflect/field_codec.h"

namespace engine {

/// Links an asset built in code (see AnimationControllerAsset::Link) and shares it. Throws
/// ContentLoadError listing the problems.
std::shared_ptr<const AnimationControllerAsset> MakeAnimationController(
    AnimationControllerAsset asset);

/// Parses controller JSON text; `file` names it in errors. Throws ContentLoadError listing every
/// problem.
std::shared_ptr<const AnimationControllerAsset> ParseAnimationController(const std::string& text,
                                                                         const std::string& file);

/// Loads a controller file, once per process (later calls return the same asset). Throws
/// ContentLoadError when the file cannot be read or has errors.
std::shared_ptr<const AnimationControllerAsset> LoadAnimationController(
    const std::filesystem::path& file);

/// Reads a controller from a JSON value inside a content file, reporting errors to `ctx` under
/// `path`: an object is an inline controller, a text is a controller file's path (relative to
/// the file being read, or absolute). Returns null on errors.
std::shared_ptr<const AnimationControllerAsset> ReadAnimationController(const nlohmann::json& value,
                                                                        ReadContext& ctx,
                                                                        const std::string& path);

/// The codec of a controller field: reads as above; copies share the asset.
template <>
struct CodecFor<std::shared_ptr<const AnimationControllerAsset>> {
  struct Codec : ValueCodec<std::shared_ptr<const AnimationControllerAsset>> {
    void Read(void* field, const nlohmann::json& value, ReadContext& ctx,
              const std::string& path) const override {
      *static_cast<std::shared_ptr<const AnimationControllerAsset>*>(field) =
          ReadAnimationController(value, ctx, path);
    }
    std::string Describe() const override {
      return "an animation controller object or the path of a controller file";
    }
    nlohmann::json Schema() const override {
      return {{"description", Describe()},
              {"oneOf",
               {{{"type", "null"}},
                {{"type", "string"}, {"description", "a controller file, relative to this file"}},
                {{"$ref", "#/$defs/Engine.AnimationControllerAsset"}}}}};
    }
    std::optional<nlohmann::json> ToJson(const void* field) const override {
      if (*static_cast<const std::shared_ptr<const AnimationControllerAsset>*>(field))
        return std::nullopt;
      return nlohmann::json(nullptr);
    }
  };
  static std::shared_ptr<FieldCodec> Make() { return std::make_shared<Codec>(); }
};

}  // namespace engine
