/*
 * Runs Xvfb as a child process and makes it this process's display. Start forks, reads the display
 * number the child sends through a pipe, and stores it in DISPLAY; the destructor stops the child
 * and puts the old value back. DISPLAY is shared by the whole process, so Start has to come before
 * the window library connects, and nested servers must end in reverse order to restore the right
 * value.
 */
#include "frontend/xvfb_server.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace frontend {

bool XvfbServer::Available() {
  // CMake's find_program leaves a value ending in NOTFOUND when it finds nothing, so that text
  // means there is no program.
  const std::string path = SIGHTLINE_XVFB;
  return !path.empty() && path.find("NOTFOUND") == std::string::npos &&
         std::filesystem::exists(path);
}

std::unique_ptr<XvfbServer> XvfbServer::Start(int width, int height, std::string& error) {
  if (!Available()) {
    error = "Xvfb is not installed (Debian package xvfb; scripts/deps installs it)";
    return nullptr;
  }
  int fds[2];
  if (pipe(fds) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    return nullptr;
  }
  const std::string program = SIGHTLINE_XVFB;
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const std::string fd = std::to_string(fds[1]);
  const pid_t pid = fork();
  if (pid < 0) {
    error = std::string("fork: ") + std::strerror(errno);
    close(fds[0]);
    close(fds[1]);
    return nullptr;
  }
  if (pid == 0) {
    // The write end stays open across execv, and its number is what -displayfd receives.
    close(fds[0]);
    std::vector<const char*> argv = {
        program.c_str(), "-displayfd", fd.c_str(), "-screen",  "0",
        screen.c_str(),  "-nolisten",  "tcp",      "-noreset", nullptr};
    // Xvfb's own chatter (font paths, keymaps) is not the test's output.
    if (FILE* devnull = std::fopen("/dev/null", "w")) dup2(fileno(devnull), STDERR_FILENO);
    execv(program.c_str(), const_cast<char* const*>(argv.data()));
    // Reached only if execv fails. _exit skips the exit handlers and stdio buffers copied from the
    // parent, and the closed pipe then tells the parent that no number is coming.
    _exit(127);
  }
  // With its own copy of the write end open, the parent would never see end of file from a dead
  // child and would sit out the whole timeout.
  close(fds[1]);
  // Xvfb writes its display number once it accepts clients.
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  // The ten seconds apply to each byte, not to the whole number. Reading "99" and a line break
  // gives the display ":99".
  while (poll(&p, 1, 10000) > 0) {
    char c = 0;
    const ssize_t n = read(fds[0], &c, 1);
    if (n <= 0 || c == '\n') break;
    number.push_back(c);
  }
  close(fds[0]);
  if (number.empty()) {
    // The child may still be running after a timeout; waitpid also reaps one that has already
    // exited.
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    error = "Xvfb did not start";
    return nullptr;
  }
  std::unique_ptr<XvfbServer> server(new XvfbServer());
  server->pid_ = pid;
  server->display_ = ":" + number;
  if (const char* previous = std::getenv("DISPLAY")) {
    server->hadDisplay_ = true;
    server->previousDisplay_ = previous;
  }
  setenv("DISPLAY", server->display_.c_str(), 1);
  return server;
}

XvfbServer::~XvfbServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  if (hadDisplay_)
    setenv("DISPLAY", previousDisplay_.c_str(), 1);
  else
    unsetenv("DISPLAY");
}

}  // namespace frontend
