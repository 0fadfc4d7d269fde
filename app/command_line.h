#pragma once
// The `sightline` command line: parses the arguments, runs the command and returns the exit
// status. Output goes to `out`, errors to `err`.

#include <ostream>

namespace app {

/// Runs `sightline` with these arguments; returns the process's exit status (0 on success).
int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace app
