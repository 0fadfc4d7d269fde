#include "app/validation/content_schema.h"

#include <string>
#include <vector>

#include "engine/reflect/codecs.h"
#include "engine/reflect/field_description.h"

namespace app {
namespace {

using nlohmann::json;

// Adds the range's keywords to every number the schema describes (list elements, vector parts).
void ApplyRange(json& schema, const engine::FieldRange& range) {
  schema = engine::codec_detail::ResolveShared(schema);
  if (!schema.is_object()) return;
  const std::string type = schema.value("type", "");
  if (type == "number" || type == "integer") range.AddToSchema(schema);
  if (schema.contains("items")) ApplyRange(schema["items"], range);
  if (schema.contains("properties"))
    for (auto& [name, property] : schema["properties"].items()) ApplyRange(property, range);
  if (schema.contains("oneOf"))
    for (json& option : schema["oneOf"]) ApplyRange(option, range);
}

json FieldSchema(const engine::FieldDescription& d) {
  json schema = d.field->codec->Schema();
  if (d.field->range) ApplyRange(schema, *d.field->range);
  std::string description = d.accepts;
  if (!d.range.empty() && !d.field->range->IsAny()) description += ", " + d.range;
  if (d.declaringType != nullptr) description += " (" + d.declaringType->fullName + ")";
  if (!d.field->description.empty()) description += ". " + d.field->description;
  schema["description"] = description;
  if (d.defaultValue) schema["default"] = *d.defaultValue;
  return schema;
}

// The fields object of a component or record type: its fields and nothing else.
json FieldsSchema(const engine::TypeInfo& type) {
  json properties = json::object();
  for (const engine::FieldDescription& d : engine::DescribeFields(type))
    properties[d.field->name] = FieldSchema(d);
  return {{"type", "object"},
          {"description", "fields of " + type.fullName},
          {"properties", properties},
          {"additionalProperties", false}};
}

json LayerSchema() {
  return {
      {"description", "a layer number 0..31 or a layer name of the physics layer settings"},
      {"oneOf", {{{"type", "integer"}, {"minimum", 0}, {"maximum", 31}}, {{"type", "string"}}}}};
}

json TransformSchema() {
  const json vec2 = engine::codec_detail::VecSchema(2);
  return {{"type", "object"},
          {"description", "position, rotation and scale; rect objects also take the rect keys"},
          {"properties",
           {{"position", engine::codec_detail::VecSchema(3)},
            {"rotation", engine::codec_detail::RotationSchema()},
            {"scale", engine::codec_detail::VecSchema(3)},
            {"anchorMin", vec2},
            {"anchorMax", vec2},
            {"pivot", vec2},
            {"anchoredPosition", vec2},
            {"sizeDelta", vec2}}},
          {"additionalProperties", false}};
}

json ObjectSchema() {
  return {
      {"type", "object"},
      {"description", "a scene object, or a placed template ({\"template\": file} with overrides)"},
      {"properties",
       {{"name", {{"type", "string"}, {"default", "Object"}}},
        {"id", {{"type", "string"}, {"description", "unique in the file; {\"ref\": id} names it"}}},
        {"tag", {{"type", "string"}, {"default", "Untagged"}}},
        {"layer", LayerSchema()},
        {"active", {{"type", "boolean"}, {"default", true}}},
        {"hideFlags", engine::codec_detail::IntSchema()},
        {"rect", {{"type", "boolean"}, {"default", false}}},
        {"transform", {{"$ref", "#/$defs/transform"}}},
        {"components", {{"type", "array"}, {"items", {{"$ref", "#/$defs/component"}}}}},
        {"children", {{"type", "array"}, {"items", {{"$ref", "#/$defs/object"}}}}},
        {"template",
         {{"type", "string"}, {"description", "a template file, relative to this file"}}}}},
      {"additionalProperties", false},
      {"if", {{"required", {"template"}}}},
      {"then",
       {{"propertyNames",
         {{"enum", {"template", "name", "id", "tag", "layer", "active", "transform"}}}}}}};
}

json CallbackSchema() {
  return {{"type", "object"},
          {"description", "an authored listener: a method called by name on a target"},
          {"properties",
           {{"target", engine::codec_detail::ReferenceSchema("the object or component called")},
            {"method", {{"type", "string"}, {"description", "a method registered on the target"}}},
            {"arg",
             {{"description", "the method's one argument, when it takes one"},
              {"oneOf",
               {{{"type", {"null", "boolean", "number", "string"}}},
                engine::codec_detail::ReferenceSchema("an object reference")}}}}}},
          {"required", {"target", "method"}},
          {"additionalProperties", false}};
}

}  // namespace

json ContentSchema(const engine::TypeRegistry& registry) {
  json defs = engine::codec_detail::SharedSchemas();
  defs["scene"] = {{"type", "object"},
                   {"properties",
                    {{"name", {{"type", "string"}}},
                     {"objects", {{"type", "array"}, {"items", {{"$ref", "#/$defs/object"}}}}}}},
                   {"required", {"objects"}},
                   {"additionalProperties", false}};
  defs["template"] = {{"type", "object"},
                      {"properties", {{"object", {{"$ref", "#/$defs/object"}}}}},
                      {"required", {"object"}},
                      {"additionalProperties", false}};
  defs["object"] = ObjectSchema();
  defs["transform"] = TransformSchema();
  defs["callback"] = CallbackSchema();

  json typeNames = json::array();
  json byType = json::array();
  const engine::TypeInfo* transform = registry.Find(typeid(engine::Transform));
  for (const auto& type : registry.Types()) {
    if (type->isRecord) {
      json record = FieldsSchema(*type);
      record["description"] = "an object of " + type->fullName;
      defs[type->fullName] = std::move(record);
    }
    if (!type->isComponent || !type->factory) continue;
    // Transforms are authored under "transform", never as components.
    if (transform != nullptr && type->DerivesFrom(*transform)) continue;
    typeNames.push_back(type->fullName);
    defs["fields." + type->fullName] = FieldsSchema(*type);
    byType.push_back(
        {{"if", {{"properties", {{"type", {{"const", type->fullName}}}}}}},
         {"then", {{"properties", {{"fields", {{"$ref", "#/$defs/fields." + type->fullName}}}}}}}});
  }
  defs["component"] = {
      {"type", "object"},
      {"properties",
       {{"type", {{"description", "the component's registered type"}, {"enum", typeNames}}},
        {"id", {{"type", "string"}, {"description", "unique in the file; {\"ref\": id} names it"}}},
        {"enabled", {{"type", "boolean"}, {"default", true}}},
        {"fields", {{"type", "object"}}}}},
      {"required", {"type"}},
      {"additionalProperties", false},
      {"allOf", byType}};
  for (const engine::EnumInfo* e : registry.Enums()) {
    json values = json::array();
    std::string names;
    for (const auto& [name, number] : e->values) {
      values.push_back(name);
      names += (names.empty() ? "" : ", ") + name;
    }
    for (const auto& [name, number] : e->values) values.push_back(number);
    defs[e->fullName] = {{"description", "one of " + names + " (or their numbers)"},
                         {"enum", values}};
  }
  return {{"$schema", "https://json-schema.org/draft/2020-12/schema"},
          {"title", "Sightline scene or template file"},
          {"description",
           "Generated from the type registry by `sightline types --schema`; do not edit by hand."},
          {"oneOf", {{{"$ref", "#/$defs/scene"}}, {{"$ref", "#/$defs/template"}}}},
          {"$defs", defs}};
}

}  // namespace app
