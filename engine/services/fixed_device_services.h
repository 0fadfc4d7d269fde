#pragma once
// FixedDeviceServices: device services with set answers, for tests: reachability and language
// as set (reachable, English by default), addresses recorded and never opened.

#include <string>
#include <vector>

#include "engine/services/device_services.h"

namespace engine {

class FixedDeviceServices final : public DeviceServices {
 public:
  bool IsInternetReachable() const override { return reachable_; }
  Language SystemLanguage() const override { return language_; }
  void OpenAddress(const std::string& address) override { opened_.push_back(address); }

  void SetInternetReachable(bool reachable) { reachable_ = reachable; }
  void SetSystemLanguage(Language language) { language_ = language; }
  /// Every address asked for, in order.
  const std::vector<std::string>& OpenedAddresses() const { return opened_; }

 private:
  bool reachable_ = true;
  Language language_ = Language::English;
  std::vector<std::string> opened_;
};

}  // namespace engine
