/*
 * Starts an opener program with a web address as its only argument. Open checks the address,
 * points the child's standard input at /dev/null, spawns the program and leaves a detached thread
 * to collect it. The result therefore says whether the program started, not whether it showed the
 * page.
 */
#include "engine/services/desktop_address_opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/core/escape_control.h"
#include "engine/core/log.h"
#include "engine/services/system_device_services.h"

extern char** environ;

namespace engine {

bool DesktopAddressOpener::Open(const std::string& address) const {
  if (!SystemDeviceServices::IsWebAddress(address)) {
    Log::Warning("Address not opened (not an http or https address): " +
                 EscapeControlCharacters(address));
    return false;
  }
  posix_spawn_file_actions_t actions;
  if (int error = ::posix_spawn_file_actions_init(&actions); error != 0) {
    Log::Warning("Address not opened: " + std::string(std::strerror(error)));
    return false;
  }
  ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // argv takes pointers to writable characters, which the const strings do not give, so both texts
  // are copied.
  std::string program = program_;
  std::string argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  // The error comes back as the return value, not through errno.
  const int error = ::posix_spawnp(&child, program.c_str(), &actions, nullptr, argv, environ);
  ::posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    Log::Warning("Address not opened: \"" + EscapeControlCharacters(program_) +
                 "\" could not be started: " + std::strerror(error));
    return false;
  }
  // Collected when it ends, so that no finished opener stays behind as a zombie.
  std::thread([child] {
    // A signal can interrupt the wait, which is then repeated; another error ends the thread.
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  Log::Info("Address handed to \"" + EscapeControlCharacters(program_) +
            "\": " + EscapeControlCharacters(address));
  return true;
}

}  // namespace engine
