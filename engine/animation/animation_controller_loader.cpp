/*
 * Turns controller JSON or assets built in code into linked, shared, read-only assets. Parsing and
 * inline reading both go through ReadAsset, which decodes the record and then links it. File
 * loading adds a process-wide cache keyed by canonical path and guarded by one mutex.
 * ReadAnimationController picks the route from the JSON kind and turns a thrown ContentLoadError
 * into entries of the caller's context.
 */
#include "engine/animation/animation_controller_loader.h"

#include <map>
#include <mutex>
#include <typeindex>

#include "engine/assets/content_file.h"
#include "engine/assets/content_root.h"
#include "engine/reflect/codecs.h"
#include "engine/reflect/type_registry.h"

namespace engine {
namespace {

// A read context for controller files: they stand alone and refer to no scene object.
class ControllerReader : public ReadContext {
 public:
  explicit ControllerReader(std::string name) {
    file = std::move(name);
    registry = &TypeRegistry::Global();
  }
  // Reports at once and drops the callback, so nothing is left to resolve after reading.
  void RequestRef(const std::string&, const std::string& path,
                  std::function<std::string(Object*)>) override {
    Error(path, "an animation controller cannot refer to scene objects");
  }
  SceneObject* LoadTemplate(const std::string&, const std::string& path) override {
    Error(path, "an animation controller cannot name templates");
    return nullptr;
  }
};

// Reads `value` into a new asset and links it; problems go to `ctx` under `path`.
std::shared_ptr<AnimationControllerAsset> ReadAsset(const nlohmann::json& value, ReadContext& ctx,
                                                    const std::string& path) {
  // The context may already hold errors from the surrounding content file, so success is judged by
  // whether the count grew, not by whether the list is empty.
  const size_t before = ctx.errors.size();
  auto asset = std::make_shared<AnimationControllerAsset>();
  // The fields are found through the type registry, so RegisterAnimationTypes must have run before
  // any controller is read.
  codec_detail::ReadRecord(std::type_index(typeid(AnimationControllerAsset)), asset.get(), value,
                           ctx, path);
  if (ctx.errors.size() != before) return nullptr;
  // Link gives paths relative to the asset, so the prefix makes them point into the whole
  // document: "/fields/controller" plus "/clips/0" becomes "/fields/controller/clips/0".
  for (const ContentError& e : asset->Link()) ctx.Error(path + e.path, e.message);
  if (ctx.errors.size() != before) return nullptr;
  return asset;
}

std::mutex& CacheMutex() {
  static std::mutex mutex;
  return mutex;
}
// Hold CacheMutex for every access, including the lookup of an iterator's value.
std::map<std::string, std::shared_ptr<const AnimationControllerAsset>>& Cache() {
  static std::map<std::string, std::shared_ptr<const AnimationControllerAsset>> cache;
  return cache;
}

}  // namespace

std::shared_ptr<const AnimationControllerAsset> MakeAnimationController(
    AnimationControllerAsset asset) {
  // Linking changes the asset, so it has to happen here, before the asset is moved into a const
  // object.
  std::vector<ContentError> errors = asset.Link();
  if (!errors.empty()) throw ContentLoadError(std::move(errors));
  return std::make_shared<const AnimationControllerAsset>(std::move(asset));
}

std::shared_ptr<const AnimationControllerAsset> ParseAnimationController(const std::string& text,
                                                                         const std::string& file) {
  const nlohmann::json doc = ParseContentJson(text, file);
  ControllerReader reader(file);
  auto asset = ReadAsset(doc, reader, "");
  if (!reader.errors.empty()) throw ContentLoadError(reader.errors);
  return asset;
}

std::shared_ptr<const AnimationControllerAsset> LoadAnimationController(
    const std::filesystem::path& file) {
  // A path that cannot be made canonical (a loop of links, a folder that cannot be searched) is
  // cached under its own name; reading it reports the problem.
  std::error_code ec;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(file, ec);
  const std::string key = (ec ? file.lexically_normal() : canonical).string();
  {
    // The lock covers just the lookup; it is released before the file is read, so a slow load does
    // not hold up other threads.
    std::lock_guard<std::mutex> lock(CacheMutex());
    auto it = Cache().find(key);
    if (it != Cache().end()) return it->second;
  }
  // A failed parse throws before anything is stored, so a later call tries the file again.
  auto asset = ParseAnimationController(ReadTextFile(file), file.string());
  std::lock_guard<std::mutex> lock(CacheMutex());
  // If two threads loaded the same file at once, emplace keeps the first entry and both get that
  // one asset.
  return Cache().emplace(key, asset).first->second;
}

std::shared_ptr<const AnimationControllerAsset> ReadAnimationController(const nlohmann::json& value,
                                                                        ReadContext& ctx,
                                                                        const std::string& path) {
  // Null is a valid value meaning no controller, so it adds no error.
  if (value.is_null()) return nullptr;
  if (value.is_object()) return ReadAsset(value, ctx, path);
  if (!value.is_string()) {
    ctx.Expected(path, "an animation controller object or the path of a controller file", value);
    return nullptr;
  }
  std::filesystem::path file = value.get<std::string>();
  if (file.is_relative() && !ctx.file.empty())
    file = std::filesystem::path(ctx.file).parent_path() / file;
  if (const std::string outside = OutsideContentRoot(file); !outside.empty()) {
    ctx.Error(path, "the animation controller file '" + value.get<std::string>() + "' " + outside);
    return nullptr;
  }
  try {
    return LoadAnimationController(file);
  } catch (const ContentLoadError& e) {
    ctx.Error(path, "the animation controller file '" + file.string() + "' cannot be used");
    // The inner errors keep their own file and path; the line added before them marks the place
    // that named the file.
    for (const ContentError& inner : e.Errors()) ctx.errors.push_back(inner);
    return nullptr;
  }
}

}  // namespace engine
