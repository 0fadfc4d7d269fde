#pragma once
// DeviceServices: what the game asks of the device: whether the internet can be reached, the
// system language, and opening an address (a web page) in the browser. Main thread only.

#include <string>

#include "engine/services/language.h"

namespace engine {

class DeviceServices {
 public:
  virtual ~DeviceServices() = default;

  /// Whether the device reports a network through which the internet may be reached (it does
  /// not contact any server).
  virtual bool IsInternetReachable() const = 0;
  virtual Language SystemLanguage() const = 0;
  /// Asks for `address` to be shown in the browser; returns at once.
  virtual void OpenAddress(const std::string& address) = 0;
};

}  // namespace engine
