#pragma once
// Starting a program as a separate process, as a player starts it, with its standard output and
// error kept.

#include <string>
#include <vector>

namespace testing_support {

struct ProgramOutcome {
  /// The exit status; -1 when the program could not start or did not exit normally.
  int status = -1;
  std::string out;
  std::string err;
};

/// Runs `program` with `args`, standard output and error into files; `environment` entries
/// ("NAME=value") replace or add to the test's own environment.
ProgramOutcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::vector<std::string>& environment = {});

}  // namespace testing_support
