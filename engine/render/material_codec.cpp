/*
 * Converts material fields between JSON and Material objects, and also copies and describes them.
 * Read settles the shader first, builds the material with that shader's defaults and then lays the
 * authored values on top. ToJson writes the object form back from the declared properties. The
 * accepted keys appear in Read, Describe and Schema, which have to stay in step.
 */
#include "engine/render/material_codec.h"

#include "engine/core/closest_name.h"
#include "engine/reflect/codecs.h"
#include "engine/render/shader_library.h"

namespace engine {

void CodecFor<std::shared_ptr<Material>>::Codec::Read(void* field, const nlohmann::json& value,
                                                      ReadContext& ctx,
                                                      const std::string& path) const {
  auto& out = *static_cast<std::shared_ptr<Material>*>(field);
  if (value.is_string()) {
    const std::string shader = value.get<std::string>();
    if (ShaderLibrary::Find(shader) == nullptr) {
      // On this and the other early returns the field keeps the value it had before.
      ctx.Error(path, UnknownNameText("shader", shader, ShaderLibrary::Names()));
      return;
    }
    // The short form uses the shader name as the material's name too, so "Body" gives a material
    // called Body.
    out = std::make_shared<Material>(shader, shader);
    return;
  }
  if (!value.is_object()) {
    ctx.Expected(path, Describe(), value);
    return;
  }
  std::string shader = "Standard";
  if (auto it = value.find("shader"); it != value.end()) {
    if (!it->is_string()) {
      ctx.Expected(path + "/shader", "a shader name", *it);
      return;
    }
    shader = it->get<std::string>();
    if (ShaderLibrary::Find(shader) == nullptr) {
      ctx.Error(path + "/shader", UnknownNameText("shader", shader, ShaderLibrary::Names()));
      return;
    }
  }
  // Without a valid "name" entry the material is called after its shader.
  std::string name = shader;
  // The shader has to be known by now, because the constructor declares its defaults and the loop
  // below overrides them.
  auto material = std::make_shared<Material>(shader);
  // A bad entry is reported under its own path and skipped, so the rest of the material still
  // loads. Keys come in sorted order, as nlohmann::json keeps objects in a std::map. "color" is
  // therefore read before "colors", and a "_Color" inside "colors" wins over "color".
  for (auto it = value.begin(); it != value.end(); ++it) {
    const std::string& key = it.key();
    const std::string at = path + "/" + key;
    if (key == "shader") continue;
    if (key == "name") {
      if (it->is_string())
        name = it->get<std::string>();
      else
        ctx.Expected(at, "a text", *it);
    } else if (key == "color") {
      Color c;
      if (codec_detail::ReadColor(*it, c))
        material->DeclareColor(Material::kColor, c);
      else
        ctx.Expected(at, "a colour", *it);
    } else if (key == "floats" || key == "colors") {
      if (!it->is_object()) {
        ctx.Expected(at, "an object of property names and values", *it);
        continue;
      }
      // The names are not checked against the shader: an authored property it does not have is
      // declared as well.
      for (auto p = it->begin(); p != it->end(); ++p) {
        if (key == "floats") {
          float f = 0;
          if (codec_detail::ReadFloat(*p, f))
            material->DeclareFloat(p.key(), f);
          else
            ctx.Expected(at + "/" + p.key(), "a number", *p);
        } else {
          Color c;
          if (codec_detail::ReadColor(*p, c))
            material->DeclareColor(p.key(), c);
          else
            ctx.Expected(at + "/" + p.key(), "a colour", *p);
        }
      }
    } else {
      static const std::vector<std::string> keys = {"name", "shader", "color", "floats", "colors"};
      ctx.Error(at, UnknownNameText("key", key, keys, "a material"));
    }
  }
  material->SetName(name);
  // The field is assigned only here, once the material is complete.
  out = std::move(material);
}

void CodecFor<std::shared_ptr<Material>>::Codec::Copy(const void* src, void* dst,
                                                      const CopyContext&) const {
  // An empty pointer stays empty; otherwise the target gets its own clone, and changing one colour
  // later leaves the other alone.
  const auto& from = *static_cast<const std::shared_ptr<Material>*>(src);
  *static_cast<std::shared_ptr<Material>*>(dst) = from ? from->Clone() : nullptr;
}

std::string CodecFor<std::shared_ptr<Material>>::Codec::Describe() const {
  return "a shader name or {\"name\", \"shader\", \"color\", \"floats\": {...}, \"colors\": "
         "{...}}";
}

nlohmann::json CodecFor<std::shared_ptr<Material>>::Codec::Schema() const {
  // Listing the shader names as an enum mirrors the check in Read, which rejects unknown ones.
  const nlohmann::json shader = {{"type", "string"}, {"enum", ShaderLibrary::Names()}};
  nlohmann::json object = {
      {"type", "object"},
      {"properties",
       {{"name", {{"type", "string"}}},
        {"shader", shader},
        {"color", codec_detail::ColorSchema()},
        {"floats", {{"type", "object"}, {"additionalProperties", {{"type", "number"}}}}},
        {"colors", {{"type", "object"}, {"additionalProperties", codec_detail::ColorSchema()}}}}},
      {"additionalProperties", false}};
  // The inner braces form a JSON array of two alternatives, since their first element is an object
  // and not a string key.
  return {{"description", Describe()}, {"oneOf", {shader, object}}};
}

std::optional<nlohmann::json> CodecFor<std::shared_ptr<Material>>::Codec::ToJson(
    const void* field) const {
  const auto& material = *static_cast<const std::shared_ptr<Material>*>(field);
  if (material == nullptr) return nlohmann::json(nullptr);
  // The inline form that Read accepts: shader, name and the declared properties.
  nlohmann::json out = {{"name", material->GetName()}, {"shader", material->GetShader()}};
  // Started as an explicit object because a default json value is null; with no declared floats
  // this writes {}.
  nlohmann::json floats = nlohmann::json::object();
  for (int id : material->DeclaredFloats())
    floats[Material::PropertyName(id)] = codec_detail::FloatJson(material->GetFloat(id));
  nlohmann::json colors = nlohmann::json::object();
  // The main colour goes out here as "_Color", not under the "color" key. Values that were set but
  // never declared are left out.
  for (int id : material->DeclaredColors())
    colors[Material::PropertyName(id)] = codec_detail::ColorToJson(material->GetColor(id));
  out["floats"] = std::move(floats);
  out["colors"] = std::move(colors);
  return out;
}

}  // namespace engine
