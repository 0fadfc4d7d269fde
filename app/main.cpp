// sightline: the game's command line.

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>

#include "app/content_validation.h"
#include "app/register_all_types.h"
#include "engine/reflect/type_registry.h"

namespace {

int ListTypes() {
  const auto& registry = engine::TypeRegistry::Global();
  for (const auto& module : registry.Modules()) {
    std::cout << module << "\n";
    for (const auto* t : registry.TypesOf(module)) {
      std::cout << "  " << t->fullName << (t->isComponent ? "  (component)" : "") << "\n";
    }
  }
  return 0;
}

int Validate(std::vector<std::string> paths, const std::string& contentRoot) {
  std::vector<std::filesystem::path> files;
  if (paths.empty()) {
    files = app::FindContentFiles(contentRoot);
  } else {
    for (const auto& p : paths) files.emplace_back(p);
  }
  const int errors = app::ValidateContent(files, std::cout);
  std::cout << files.size() << " file(s) checked, " << errors << " error(s)\n";
  return errors == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Sightline: a rail shooter for touch screens"};
  cli.require_subcommand(0, 1);
  std::string contentRoot = "content";
  cli.add_option("--content", contentRoot, "Folder of the game's content")->capture_default_str();

  auto* types = cli.add_subcommand("types", "List the registered types by module");
  auto* validate = cli.add_subcommand("validate", "Check scene and template files for errors");
  std::vector<std::string> files;
  validate->add_option("files", files, "Files to check (default: every file under --content)");

  CLI11_PARSE(cli, argc, argv);
  app::RegisterAllTypes();
  if (types->parsed()) return ListTypes();
  if (validate->parsed()) return Validate(files, contentRoot);
  std::cout << cli.help();
  return 0;
}
