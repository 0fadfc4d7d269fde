// Fuzz target: scene and template files, read by the asset library through the registry of
// every engine and game type, as the game and `sightline validate` read them.
//
// The input is read as a file of the corpus folder (fuzz/corpus/scene_file/): the templates and
// controller files it names by relative path are the corpus files beside it, the demo and test
// content's own.
//
// For every input: the loader answers with the objects or with a ContentLoadError that lists at
// least one error, nothing else; a template's copy can be made; and every field value of what
// was built, written in its authored form (as the tools write it), reads back without an error.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/asset_library.h"
#include "engine/assets/content_file.h"
#include "engine/assets/instantiate.h"
#include "engine/core/scene.h"
#include "engine/reflect/type_registry.h"
#include "engine/runtime/engine.h"
#include "fuzz/fuzz_support.h"

namespace {

// Reading a value back stands alone: it refers to no object and names no template.
class ReadBackContext final : public engine::ReadContext {
 public:
  ReadBackContext() {
    file = "read back";
    registry = &engine::TypeRegistry::Global();
  }
  void RequestRef(const std::string&, const std::string& path,
                  std::function<std::string(engine::Object*)>) override {
    Error(path, "a written value refers to an object");
  }
  engine::SceneObject* LoadTemplate(const std::string&, const std::string& path) override {
    Error(path, "a written value names a template");
    return nullptr;
  }
};

void CheckFieldsReadBack(const engine::SceneObject& object) {
  const engine::TypeRegistry& registry = engine::TypeRegistry::Global();
  for (const auto& component : object.Components()) {
    if (component.get() == &object.GetTransform()) continue;
    const engine::TypeInfo* info = registry.FindFor(*component);
    fuzz::Check(info != nullptr && info->factory != nullptr,
                "a loaded component has no registered factory");
    const std::unique_ptr<engine::Component> fresh = info->factory();
    for (const engine::TypeInfo* t = info; t != nullptr; t = t->Base()) {
      for (const engine::FieldInfo& field : t->fields) {
        const std::optional<nlohmann::json> written =
            field.codec->ToJson(field.access(t->fromObject(component.get())));
        if (!written) continue;
        ReadBackContext context;
        engine::ReadField(field, t->fromObject(fresh.get()), *written, context, "");
        if (!context.errors.empty())
          fuzz::Fail(info->fullName + "." + field.name + " written as " + written->dump() +
                     " does not read back: " + context.errors.front().ToString());
      }
    }
  }
  for (const engine::Transform* child : object.GetTransform().Children())
    CheckFieldsReadBack(child->GetSceneObject());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::RegisterTypes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(fuzz::Text(data, size));
  const std::filesystem::path file = fuzz::FuzzDir() / "corpus" / "scene_file" / "input.json";

  fuzz::LogGuard log;
  engine::Engine engine;
  engine::AssetLibrary& library = engine.GetSystem<engine::AssetLibrary>();
  try {
    // Scenes and templates are told apart as `sightline validate` tells them apart.
    const nlohmann::json doc = engine::ParseContentJson(text, file.string());
    if (doc.is_object() && doc.contains("object")) {
      const std::unique_ptr<engine::SceneObject> root = library.BuildTemplateText(text, file);
      fuzz::Check(root != nullptr, "a template without errors built no object");
      CheckFieldsReadBack(*root);
      engine::CopyContext remap;
      const std::unique_ptr<engine::SceneObject> copy = engine::CloneDetached(*root, remap);
      CheckFieldsReadBack(*copy);
    } else {
      engine::Scene scene("fuzz");
      library.LoadSceneText(text, file, scene);
      for (const engine::SceneObject* root : scene.GetRootObjects()) CheckFieldsReadBack(*root);
    }
  } catch (const engine::ContentLoadError& e) {
    fuzz::Check(!e.Errors().empty(), "a ContentLoadError lists no error");
    for (const engine::ContentError& error : e.Errors())
      fuzz::Check(!error.message.empty(), "a content error says nothing");
  }
  return 0;
}
