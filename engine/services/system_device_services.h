#pragma once
// SystemDeviceServices: the default device services, read from the machine the game runs on.
// - Reachability: some network interface other than loopback is up and running with a routable
//   IPv4 or IPv6 address (link-local ones do not count).
// - System language: LanguageFromEnvironment(), read at each call.
// - Opening an address: every address is recorded; it is handed on only to an opener that a
//   front end installs (the desktop front end installs a DesktopAddressOpener, which starts
//   xdg-open; headless runs open nothing), and only when it is an http:// or https:// address
//   (IsWebAddress), so that content cannot launch other programs through the opener. A refused
//   address is logged as a warning.

#include <functional>
#include <string>
#include <vector>

#include "engine/services/device_services.h"

namespace engine {

class SystemDeviceServices final : public DeviceServices {
 public:
  using AddressOpener = std::function<void(const std::string& address)>;

  bool IsInternetReachable() const override;
  Language SystemLanguage() const override;
  void OpenAddress(const std::string& address) override;

  /// Installs (or, with an empty function, removes) the opener that addresses are handed to.
  void SetAddressOpener(AddressOpener opener) { opener_ = std::move(opener); }
  /// Every address asked for, in order, whether it was handed on or not.
  const std::vector<std::string>& OpenedAddresses() const { return opened_; }

  /// The longest address an opener is given.
  static constexpr std::size_t kMaxAddressLength = 2048;
  /// Whether `address` is one an opener may be given: "http://" or "https://" (in any letter
  /// case) and a host, at most kMaxAddressLength characters, all printable ASCII (no spaces).
  static bool IsWebAddress(const std::string& address);

 private:
  AddressOpener opener_;
  std::vector<std::string> opened_;
};

}  // namespace engine
