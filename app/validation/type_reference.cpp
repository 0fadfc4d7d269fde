#include "app/validation/type_reference.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "engine/reflect/field_description.h"

namespace app {
namespace {

std::string KindOf(const engine::TypeInfo& type) {
  if (type.isRecord) return "record";
  if (type.isComponent) return type.factory ? "component" : "abstract component";
  return "class";
}

std::string DefaultText(const engine::FieldDescription& d) {
  return d.defaultValue ? d.defaultValue->dump() : "-";
}

// The methods callable on the type, nearest declaration first, each name once.
std::vector<std::pair<const engine::MethodInfo*, const engine::TypeInfo*>> Methods(
    const engine::TypeInfo& type) {
  std::vector<std::pair<const engine::MethodInfo*, const engine::TypeInfo*>> out;
  for (const engine::TypeInfo* t = &type; t != nullptr; t = t->Base())
    for (const engine::MethodInfo& m : t->methods) {
      bool hidden = false;
      for (const auto& [seen, owner] : out) hidden = hidden || seen->name == m.name;
      if (!hidden) out.emplace_back(&m, t);
    }
  return out;
}

std::string Heading(const engine::TypeInfo& type) {
  std::string text = KindOf(type) + " in " + type.module;
  if (const engine::TypeInfo* base = type.Base()) text += ", base " + base->fullName;
  return text;
}

// Markdown table cells hold no line breaks or unescaped bars.
std::string Cell(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '|')
      out += "\\|";
    else if (c == '\n')
      out += ' ';
    else
      out += c;
  }
  return out;
}

std::string Code(const std::string& text) {
  return "`" + Cell(text) + "`";
}

// GitHub-style heading anchors: lower case, dots and other punctuation dropped.
std::string Anchor(const std::string& name) {
  std::string out;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u))
      out += static_cast<char>(std::tolower(u));
    else if (c == ' ' || c == '-' || c == '_')
      out += c == ' ' ? '-' : c;
  }
  return out;
}

}  // namespace

void WriteTypeFields(const engine::TypeInfo& type, std::ostream& out) {
  out << type.fullName << " (" << Heading(type) << ")\n";
  const auto fields = engine::DescribeFields(type);
  out << "  fields:" << (fields.empty() ? " none" : "") << "\n";
  for (const engine::FieldDescription& d : fields) {
    out << "    " << d.field->name << ": " << d.accepts;
    if (!d.range.empty()) out << "; range: " << d.range;
    out << "; default: " << DefaultText(d);
    if (d.declaringType != &type) out << "; declared by " << d.declaringType->fullName;
    out << "\n";
    if (!d.field->description.empty()) out << "      " << d.field->description << "\n";
  }
  // The names an enumeration field accepts, with their numbers, so that no other page is needed.
  bool enumHeading = false;
  for (const engine::EnumInfo* e : engine::TypeRegistry::Global().Enums()) {
    const std::string named = e->fullName + " name";
    const bool used = std::any_of(fields.begin(), fields.end(), [&](const auto& d) {
      return d.accepts.find(named) != std::string::npos;
    });
    if (!used) continue;
    if (!enumHeading) out << "  enumerations:\n";
    enumHeading = true;
    out << "    " << e->fullName << ":";
    for (size_t i = 0; i < e->values.size(); ++i)
      out << (i == 0 ? " " : ", ") << e->values[i].first << " (" << e->values[i].second << ")";
    out << "\n";
  }
  const auto methods = Methods(type);
  out << "  methods:" << (methods.empty() ? " none" : "") << "\n";
  for (const auto& [m, owner] : methods) {
    out << "    " << engine::DescribeMethod(*m);
    if (owner != &type) out << "; declared by " << owner->fullName;
    out << "\n";
  }
}

void WriteTypesMarkdown(const engine::TypeRegistry& registry, std::ostream& out) {
  out << "# Type reference\n\n"
         "Generated from the type registry by `sightline types --markdown`; do not edit by hand "
         "(the test suite checks that this file is current). Every type that content files can "
         "name is listed by module, with its authored fields (the JSON each accepts, its range, "
         "its default in a content file that leaves it out, the type that declares it) and the "
         "methods that callback lists and animation events can call by name. "
         "`docs/content-format.md` describes the files themselves; `docs/content.schema.json` "
         "is the same information as a JSON Schema for editors.\n\n";
  for (const std::string& module : registry.Modules()) {
    const auto types = registry.TypesOf(module);
    if (types.empty()) continue;
    out << "## " << module << "\n\n";
    for (const engine::TypeInfo* type : types) {
      out << "### " << type->fullName << "\n\n" << KindOf(*type) << " in " << type->module;
      if (const engine::TypeInfo* base = type->Base())
        out << ", base [" << base->fullName << "](#" << Anchor(base->fullName) << ")";
      out << ".\n\n";
      const auto fields = engine::DescribeFields(*type);
      if (!fields.empty()) {
        out << "| Field | Accepts | Range | Default | Declared by |\n"
               "|---|---|---|---|---|\n";
        for (const engine::FieldDescription& d : fields)
          out << "| " << Code(d.field->name) << " | "
              << Cell(d.field->description.empty() ? d.accepts
                                                   : d.accepts + ". " + d.field->description)
              << " | " << Cell(d.range) << " | "
              << (d.defaultValue ? Code(d.defaultValue->dump()) : "-") << " | "
              << d.declaringType->fullName << " |\n";
        out << "\n";
      }
      const auto methods = Methods(*type);
      if (!methods.empty()) {
        out << "| Method | Argument | Declared by |\n|---|---|---|\n";
        for (const auto& [m, owner] : methods)
          out << "| " << Code(m->name) << " | " << Cell(m->DescribeArg()) << " | "
              << owner->fullName << " |\n";
        out << "\n";
      }
    }
  }
  const auto enums = registry.Enums();
  if (enums.empty()) return;
  out << "## Enumerations\n\n"
         "Content names a value by its name or by its number.\n\n"
         "| Enumeration | Values |\n|---|---|\n";
  for (const engine::EnumInfo* e : enums) {
    std::string values;
    for (const auto& [name, number] : e->values)
      values += (values.empty() ? "" : ", ") + Code(name) + " " + std::to_string(number);
    out << "| " << e->fullName << " | " << values << " |\n";
  }
}

}  // namespace app
