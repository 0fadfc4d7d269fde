#pragma once
// `sightline types`: the registered types by module; with --fields [TYPE] each type's fields
// and methods; with --markdown the type reference (docs/types.md); with --schema the JSON Schema
// of content files (docs/content.schema.json).

#include <CLI/CLI.hpp>
#include <ostream>
#include <string>

namespace app {

struct TypesOptions {
  bool fields = false;
  bool markdown = false;
  bool schema = false;
  /// A full type name; implies `fields`.
  std::string type;
};

/// Adds the command and its options to `cli`; the options are written to `options`.
CLI::App* AddTypesCommand(CLI::App& cli, TypesOptions& options);

/// Runs the command on the registered types; returns the exit status.
int RunTypes(const TypesOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
