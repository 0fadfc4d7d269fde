#pragma once
// Starting a program as a player's shell starts it: its own process, its standard output and
// error read back, its exit status; with what a test needs to set up the faults a user can meet
// (a folder to start in, a file-size limit as a full disk gives it, file permissions that hold
// even for the superuser).

#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct Outcome {
  /// The exit status, or -1 when the program did not exit by itself (a signal).
  int status = -1;
  std::string out;
  std::string err;
};

struct ChildSetup {
  /// "NAME=value" entries that replace or add to the test's own environment.
  std::vector<std::string> environment;
  /// The folder the program starts in (empty: the test's).
  std::string workingFolder;
  /// A limit on the size of every file the program writes (RLIMIT_FSIZE), in bytes: a write past
  /// it fails with EFBIG as one on a full disk fails with ENOSPC.
  std::optional<long> fileSizeLimit;
  /// Whether file permissions hold for the program even when the test runs as the superuser
  /// (which the system otherwise lets read and write everything).
  bool permissionsHold = true;
};

/// Runs `program` with `args` and waits for it.
Outcome Start(const std::string& program, const std::vector<std::string>& args,
              const ChildSetup& setup = {});

}  // namespace testing_support
