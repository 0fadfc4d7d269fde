// sightline: the game's command line.

#include <iostream>

#include "app/command_line.h"
#ifdef SIGHTLINE_WITH_FRONTEND
#include "app/frontend_commands.h"
#endif

int main(int argc, char** argv) {
#ifdef SIGHTLINE_WITH_FRONTEND
  app::InstallFrontendCommands();
#endif
  return app::RunCommandLine(argc, argv, std::cout, std::cerr);
}
