/*
 * Builds the command line of the `types` command and prints what it asks for from the global type
 * registry. AddTypesCommand ties the flags to a TypesOptions that parsing fills in; RunTypes then
 * takes the first output that applies: Markdown reference, JSON Schema, one named type, or the
 * listing by module. The registry is only read here, so the output shows whatever types are
 * registered by the time RunTypes is called.
 */
#include "app/commands/types_command.h"

#include <vector>

#include "app/commands/exit_status.h"
#include "app/validation/content_schema.h"
#include "app/validation/type_reference.h"
#include "engine/core/closest_name.h"
#include "engine/core/escape_control.h"
#include "engine/reflect/type_registry.h"

namespace app {

CLI::App* AddTypesCommand(CLI::App& cli, TypesOptions& options) {
  CLI::App* types = cli.add_subcommand(
      "types", "List the registered types by module, or describe their fields and methods");
  auto* fields = types->add_flag("--fields", options.fields,
                                 "Each type's fields (accepted JSON, range, default, declaring "
                                 "type) and methods callable by name (argument)");
  auto* type = types->add_option("type", options.type, "Describe only this type (full name)");
  auto* markdown =
      types->add_flag("--markdown", options.markdown, "Write the type reference (docs/types.md)");
  auto* schema = types->add_flag("--schema", options.schema,
                                 "Write the JSON Schema of content files "
                                 "(docs/content.schema.json)");
  // CLI11 applies an exclusion in both directions, so the next statement need not name `markdown`
  // again. `--fields` and a type name exclude only these two and may be given together.
  markdown->excludes(schema)->excludes(fields)->excludes(type);
  schema->excludes(fields)->excludes(type);
  types->footer("Options of sightline (--content DIR) may also follow the command.");
  return types;
}

int RunTypes(const TypesOptions& options, std::ostream& out, std::ostream& err) {
  const auto& registry = engine::TypeRegistry::Global();
  if (options.markdown) {
    WriteTypesMarkdown(registry, out);
    return kExitClean;
  }
  if (options.schema) {
    out << ContentSchema(registry).dump(2) << "\n";
    return kExitClean;
  }
  // Tested before the listing, so `--fields` with a type name prints that one type and not every
  // module.
  if (!options.type.empty()) {
    const engine::TypeInfo* type = registry.FindByName(options.type);
    if (type == nullptr) {
      std::vector<std::string> names;
      // The full names are gathered only once the lookup has failed, as the names the message can
      // draw on.
      for (const auto& t : registry.Types()) names.push_back(t->fullName);
      err << engine::EscapeControlCharacters(engine::UnknownNameText(
                 "type", options.type, names, {}, "`sightline types` lists them"))
          << "\n";
      return kExitUsage;
    }
    WriteTypeFields(*type, out);
    return kExitClean;
  }
  for (const auto& module : registry.Modules()) {
    const auto types = registry.TypesOf(module);
    // With fields, the module heading is left out and a blank line closes each type's block.
    if (options.fields) {
      for (const auto* t : types) {
        WriteTypeFields(*t, out);
        out << "\n";
      }
      continue;
    }
    out << module << "\n";
    for (const auto* t : types)
      out << "  " << t->fullName << (t->isComponent ? "  (component)" : "") << "\n";
  }
  return kExitClean;
}

}  // namespace app
