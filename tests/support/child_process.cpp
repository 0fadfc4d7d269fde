/*
 * Runs a program in a forked child and collects its output and exit status. Start prepares the
 * arguments, environment and pipes, forks, and lets the child apply its setup before the exec. The
 * parent reads both pipes to their ends through Drain and only then waits for the child. If a pipe
 * or the fork fails, the default Outcome comes back with status -1.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <linux/capability.h>

#include <map>

extern char** environ;

namespace testing_support {
namespace {

// The pointers lead into `texts`, which must outlive them unchanged; execve needs the null at the
// end.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& t : texts) pointers.push_back(t.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Reads both pipes to their ends (a full pipe would stop the child).
void Drain(int outFd, int errFd, Outcome& outcome) {
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* into[2] = {&outcome.out, &outcome.err};
  int open = 2;
  char buffer[65536];
  while (open > 0) {
    if (::poll(fds, 2, -1) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      // A hangup also wakes poll; read then returns 0, which marks the end of that pipe.
      const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        into[i]->append(buffer, static_cast<std::size_t>(got));
      } else {
        ::close(fds[i].fd);
        // poll skips negative descriptors, so an ended pipe is no longer waited for.
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

}  // namespace

Outcome Start(const std::string& program, const std::vector<std::string>& args,
              const ChildSetup& setup) {
  std::vector<std::string> argvText = {program};
  argvText.insert(argvText.end(), args.begin(), args.end());
  // Keyed by name but holding whole entries, so "A=2" from the setup replaces an inherited "A=1"
  // instead of standing beside it.
  std::map<std::string, std::string> variables;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    variables[entry.substr(0, entry.find('='))] = entry;
  }
  for (const std::string& entry : setup.environment)
    variables[entry.substr(0, entry.find('='))] = entry;
  std::vector<std::string> envText;
  for (const auto& [name, entry] : variables) envText.push_back(entry);
  // Everything the child uses is made before the fork: after it, only system calls.
  std::vector<char*> argv = Pointers(argvText);
  std::vector<char*> envp = Pointers(envText);

  Outcome outcome;
  int out[2], err[2];
  // The exec closes these descriptors in the child; the copies dup2 makes as 1 and 2 do not
  // inherit the flag and stay open.
  if (::pipe2(out, O_CLOEXEC) != 0) return outcome;
  if (::pipe2(err, O_CLOEXEC) != 0) {
    ::close(out[0]);
    ::close(out[1]);
    return outcome;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    // 126 reports a failed setup step and 127 a failed exec. _exit keeps the child from flushing
    // buffers copied from the test.
    if (!setup.workingFolder.empty() && ::chdir(setup.workingFolder.c_str()) != 0) ::_exit(126);
    if (setup.fileSizeLimit) {
      const rlimit limit{static_cast<rlim_t>(*setup.fileSizeLimit),
                         static_cast<rlim_t>(*setup.fileSizeLimit)};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
    }
    // The superuser's way past permissions ends with the exec when it is out of the bounding set.
    if (setup.permissionsHold && ::geteuid() == 0 &&
        (::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) != 0 ||
         ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) != 0))
      ::_exit(126);
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  if (pid < 0) {
    ::close(out[0]);
    ::close(err[0]);
    return outcome;
  }
  // The parent has closed its write ends by now; otherwise the pipes would never end.
  Drain(out[0], err[0], outcome);
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  outcome.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  return outcome;
}

}  // namespace testing_support
