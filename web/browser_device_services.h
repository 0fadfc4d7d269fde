#pragma once
// BrowserDeviceServices: the device as a web page sees it. Reachability is the browser's
// navigator.onLine, the language its navigator.language; addresses are opened in a new tab,
// through SystemDeviceServices's rule (http and https addresses only, every one recorded).

#include <string>

#include "engine/services/device_services.h"
#include "engine/services/system_device_services.h"

namespace web {

class BrowserDeviceServices final : public engine::DeviceServices {
 public:
  BrowserDeviceServices();

  bool IsInternetReachable() const override;
  engine::Language SystemLanguage() const override;
  void OpenAddress(const std::string& address) override { opener_.OpenAddress(address); }

 private:
  engine::SystemDeviceServices opener_;
};

}  // namespace web
