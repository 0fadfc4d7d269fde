// Field writing: every registered field that a codec can write reads back to the same value,
// so development tools can show a field and edit it through the codec that reads content.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/reflect/codecs.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/mesh_renderer.h"
#include "tests/support/engine_test.h"

namespace {

// Checks that reflected fields survive a trip through JSON. The first test builds two instances of
// each component type that has a factory, writes a field of one with its codec, reads the JSON
// into the other and compares what both write. PlainReadContext serves those reads and reports an
// error for a reference or template, so a written value that needs either fails the test. The
// second test pins the exact JSON of a few mesh renderer fields.
class PlainReadContext : public engine::ReadContext {
 public:
  PlainReadContext() { registry = &engine::TypeRegistry::Global(); }
  void RequestRef(const std::string&, const std::string& path,
                  std::function<std::string(engine::Object*)>) override {
    Error(path, "no references here");
  }
  engine::SceneObject* LoadTemplate(const std::string&, const std::string& path) override {
    Error(path, "no templates here");
    return nullptr;
  }
};

class FieldWriteTest : public testing_support::EngineTest {};

TEST_F(FieldWriteTest, WrittenFieldsOfEveryComponentTypeReadBackUnchanged) {
  const engine::TypeRegistry& registry = engine::TypeRegistry::Global();
  int written = 0;
  for (const auto& type : registry.Types()) {
    if (!type->isComponent || !type->factory) continue;
    std::unique_ptr<engine::Component> original = type->factory();
    std::unique_ptr<engine::Component> copy = type->factory();
    // Inherited fields are listed on the base type's own entry, so the chain is walked, and
    // fromObject gives the address that matches each level.
    for (const engine::TypeInfo* t = type.get(); t != nullptr; t = t->Base()) {
      if (!t->fromObject) continue;
      void* a = t->fromObject(original.get());
      void* b = t->fromObject(copy.get());
      if (a == nullptr || b == nullptr) continue;
      for (const engine::FieldInfo& field : t->fields) {
        const std::optional<nlohmann::json> value = field.codec->ToJson(field.access(a));
        // A codec that returns no JSON cannot write this field, so it is skipped and not counted.
        if (!value) continue;
        SCOPED_TRACE(type->fullName + "." + field.name + " = " + value->dump());
        PlainReadContext ctx;
        field.codec->Read(field.access(b), *value, ctx, field.name);
        // The streamed message is evaluated on failure alone, so front() is not called on an empty
        // list.
        EXPECT_TRUE(ctx.errors.empty()) << ctx.errors.front().ToString();
        EXPECT_EQ(field.codec->ToJson(field.access(b)), value);
        ++written;
      }
    }
  }
  // Guards against a loop that skips everything and passes without testing.
  EXPECT_GT(written, 50);
}

TEST_F(FieldWriteTest, WritesTheAuthoredForms) {
  engine::MeshRenderer renderer;
  const engine::TypeInfo* type = engine::TypeRegistry::Global().FindFor(renderer);
  ASSERT_NE(type, nullptr);
  // Searches from the most derived type to its bases and throws on an unknown name, as there is no
  // field to return a reference to.
  auto field = [&](const std::string& name) -> const engine::FieldInfo& {
    for (const engine::TypeInfo* t = type; t != nullptr; t = t->Base())
      for (const engine::FieldInfo& f : t->fields)
        if (f.name == name) return f;
    throw std::runtime_error("no field " + name);
  };
  renderer.shape = engine::PrimitiveShape::Sphere;
  renderer.size = {1, 2, 3};
  renderer.SetMaterial(std::make_shared<engine::Material>("Body", "Skin"));
  renderer.GetMaterial()->SetColor(engine::Color{1, 0, 0, 1});
  renderer.GetMaterial()->SetFloat("_Mono", 0.5f);
  EXPECT_EQ(field("shape").codec->ToJson(field("shape").access(&renderer)),
            nlohmann::json("Sphere"));
  EXPECT_EQ(field("size").codec->ToJson(field("size").access(&renderer)),
            nlohmann::json::parse("[1, 2, 3]"));
  // The field is read through a pointer to the Renderer part, since access takes an untyped
  // address.
  const auto base = static_cast<engine::Renderer*>(&renderer);
  const std::optional<nlohmann::json> materials =
      field("materials").codec->ToJson(field("materials").access(base));
  ASSERT_TRUE(materials);
  EXPECT_EQ((*materials)[0]["shader"], "Body");
  EXPECT_EQ((*materials)[0]["name"], "Skin");
  EXPECT_EQ((*materials)[0]["colors"]["_Color"], nlohmann::json::parse("[1, 0, 0, 1]"));
  // 0.5 is exact in binary, so the float equals the double.
  EXPECT_EQ((*materials)[0]["floats"]["_Mono"], 0.5);
}

}  // namespace
