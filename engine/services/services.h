#pragma once
// Services: the process-wide access point to the platform services: the key-value store, the
// analytics service, the social platform and the device services.
//
// Until something is installed, each accessor gives an in-memory default, so that tests and
// tools never touch the user's files: a MemoryKeyValueStore, a RecordingAnalyticsService, an
// OfflineSocialPlatform and SystemDeviceServices. The executable installs the persistent ones
// with UsePersistentDefaults(); tests install their own with the setters.
//
// A reference from an accessor stays valid until that service is replaced or Reset() runs.
// Main thread only.
//
// An analytics gate (SetAnalyticsGate) keeps events from the analytics service until it opens:
// while one is set, Analytics() gives a front that hands each event and flush on to the installed
// service only when the gate answers true at that moment, and drops it otherwise (nothing is kept
// for later), so nothing is written before, for example, the player's consent.
//
// An analytics listener (SetAnalyticsListener) sees every event reported through Analytics(),
// before the gate decides on it: tools that describe a run (a transcript) read the game's figures
// there without writing anything the player has not agreed to.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/services/analytics_value.h"

namespace engine {

class AnalyticsService;
class DeviceServices;
class KeyValueStore;
class SocialPlatform;

class Services {
 public:
  static KeyValueStore& Store();
  static AnalyticsService& Analytics();
  static SocialPlatform& Social();
  static DeviceServices& Device();

  /// Each setter installs a service; null puts the in-memory default back (made afresh).
  static void SetStore(std::shared_ptr<KeyValueStore> store);
  static void SetAnalytics(std::shared_ptr<AnalyticsService> analytics);
  static void SetSocial(std::shared_ptr<SocialPlatform> social);
  static void SetDevice(std::shared_ptr<DeviceServices> device);
  /// Installs the analytics gate (see above); an empty function removes it.
  static void SetAnalyticsGate(std::function<bool()> gate);
  static bool HasAnalyticsGate();
  /// Installs the analytics listener (see above); an empty function removes it.
  static void SetAnalyticsListener(
      std::function<void(const std::string&, const AnalyticsParameters&)> listener);

  /// Installs a FileKeyValueStore in `dataFolder` and a FileAnalyticsService writing
  /// "analytics.jsonl" there (UserDataFolder() is the user's usual one).
  static void UsePersistentDefaults(const std::filesystem::path& dataFolder);
  /// Puts every in-memory default back, made afresh, and removes the analytics gate.
  static void Reset();
};

}  // namespace engine
