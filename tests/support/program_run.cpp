/*
 * Spawns a program, waits for it to end and returns its exit status and output. The output goes to
 * files in a temporary folder instead of pipes, so a program that writes a lot cannot block while
 * this process waits. The files are read before the folder object goes out of scope.
 */
#include "tests/support/program_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "tests/engine/storage/temp_folder.h"

extern char** environ;

namespace testing_support {

ProgramOutcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::vector<std::string>& environment) {
  storage_test::TempFolder io;
  const std::string outPath = (io / "out").string();
  const std::string errPath = (io / "err").string();
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&files, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

  std::vector<std::string> argvText = {program};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers refer to the strings' own storage, so argvText must not change from here until
  // the spawn.
  for (std::string& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::map<std::string, std::string> variables;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    variables[entry.substr(0, entry.find('='))] = entry;
  }
  // Entries are keyed by the text before "=", so the caller's win: an inherited LANG=C and a given
  // LANG=en leave only LANG=en.
  for (const std::string& entry : environment) variables[entry.substr(0, entry.find('='))] = entry;
  std::vector<std::string> envText;
  for (const auto& [name, entry] : variables) envText.push_back(entry);
  std::vector<char*> envp;
  for (std::string& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);

  pid_t pid = 0;
  ProgramOutcome outcome;
  // The program is given as a path; PATH is not searched.
  if (posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), envp.data()) == 0) {
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    outcome.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  }
  posix_spawn_file_actions_destroy(&files);
  outcome.out = storage_test::ReadText(outPath);
  outcome.err = storage_test::ReadText(errPath);
  return outcome;
}

}  // namespace testing_support
