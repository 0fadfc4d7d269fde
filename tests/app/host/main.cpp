// sightline_test_host: the sightline program with the composition root of the test content
// registered as well. The tests of tests/app start it as a separate process, as a player starts
// sightline.

#include <iostream>

#include "app/command_line.h"
#include "tests/app/host/run_test_root.h"

int main(int argc, char** argv) {
  app_test::RegisterRunTestTypes();
  return app::RunCommandLine(argc, argv, std::cout, std::cerr);
}
