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

#include <filesystem>
#include <memory>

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

  /// Installs a FileKeyValueStore in `dataFolder` and a FileAnalyticsService writing
  /// "analytics.jsonl" there (UserDataFolder() is the user's usual one).
  static void UsePersistentDefaults(const std::filesystem::path& dataFolder);
  /// Puts every in-memory default back, made afresh.
  static void Reset();
};

}  // namespace engine
