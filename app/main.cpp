// sightline: the game's command line.

#include <csignal>
#include <iostream>

#include "app/commands/command_line.h"
#ifdef SIGHTLINE_WITH_FRONTEND
#include "app/commands/frontend_commands.h"
#endif

int main(int argc, char** argv) {
  // A file-size limit (ulimit -f) makes a write past it fail with EFBIG, which the save path
  // reports and survives, instead of killing the program in the middle of a save.
  std::signal(SIGXFSZ, SIG_IGN);
#ifdef SIGHTLINE_WITH_FRONTEND
  app::InstallFrontendCommands();
#endif
  return app::RunCommandLine(argc, argv, std::cout, std::cerr);
}
