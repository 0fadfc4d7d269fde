#pragma once
// DesktopAddressOpener: opens a web address with the desktop's opener program ("xdg-open"),
// which shows it in the user's browser. A desktop front end installs it with
// SystemDeviceServices::SetAddressOpener.
//
// The address is the program's one argument, passed straight to it (posix_spawnp, no shell), so
// no character of the address is ever read as a command. Only http and https addresses are
// handed on (SystemDeviceServices::IsWebAddress); anything else is refused with a warning, so
// that an address authored in content cannot start other programs through the opener. The
// program's standard input is /dev/null. It is not waited for: a thread of its own collects it
// when it ends.

#include <string>

namespace engine {

class DesktopAddressOpener {
 public:
  /// The opener program, looked up in PATH.
  static constexpr const char* kProgram = "xdg-open";

  /// Opens addresses with `program` (looked up in PATH when it has no '/').
  explicit DesktopAddressOpener(std::string program = kProgram) : program_(std::move(program)) {}

  /// Starts the program with `address` and returns whether it started. Logs a warning and
  /// starts nothing when `address` is not an http or https address, or when the program cannot
  /// be started.
  bool Open(const std::string& address) const;
  /// As Open, for use as a SystemDeviceServices::AddressOpener.
  void operator()(const std::string& address) const { (void)Open(address); }

 private:
  std::string program_;
};

}  // namespace engine
