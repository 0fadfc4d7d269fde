// sightline: the game's command line.

#include <CLI/CLI.hpp>
#include <iostream>

#include "app/register_all_types.h"
#include "engine/reflect/type_registry.h"

int main(int argc, char** argv) {
  CLI::App cli{"Sightline: a rail shooter for touch screens"};
  cli.require_subcommand(0, 1);
  auto* types = cli.add_subcommand("types", "List the registered types by module");
  CLI11_PARSE(cli, argc, argv);

  app::RegisterAllTypes();
  if (types->parsed()) {
    const auto& registry = engine::TypeRegistry::Global();
    for (const auto& module : registry.Modules()) {
      std::cout << module << "\n";
      for (const auto* t : registry.TypesOf(module)) std::cout << "  " << t->fullName << "\n";
    }
    return 0;
  }
  std::cout << cli.help();
  return 0;
}
