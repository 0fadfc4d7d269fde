/*
 * Holds the process's services in one shared set of slots and fills an empty slot with its default
 * when an accessor first needs it. Setters only replace a slot, so after a null the next access
 * builds the default. Analytics calls go straight to the installed service, or through a front
 * that consults the listener and the gate on each call. Nothing here locks the shared state.
 */
#include "engine/services/services.h"

#include "engine/services/file_analytics_service.h"
#include "engine/services/offline_social_platform.h"
#include "engine/services/recording_analytics_service.h"
#include "engine/services/system_device_services.h"
#include "engine/storage/file_key_value_store.h"
#include "engine/storage/memory_key_value_store.h"

namespace engine {
namespace {

struct Installed {
  std::shared_ptr<KeyValueStore> store;
  std::shared_ptr<AnalyticsService> analytics;
  std::shared_ptr<SocialPlatform> social;
  std::shared_ptr<DeviceServices> device;
  std::function<bool()> analyticsGate;
  std::function<void(const std::string&, const AnalyticsParameters&)> analyticsListener;
};

// A function-local static is built on first use, so the slots exist even if another static
// initialiser asks for a service.
Installed& State() {
  static Installed installed;
  return installed;
}

template <class Default, class Interface>
Interface& OrDefault(std::shared_ptr<Interface>& slot) {
  // The default is stored in the slot, so later calls reach the same object and what it has
  // gathered is kept.
  if (!slot) slot = std::make_shared<Default>();
  return *slot;
}

AnalyticsService& InstalledAnalytics() {
  return OrDefault<RecordingAnalyticsService>(State().analytics);
}

// The front Analytics() gives while a gate or a listener is set: it shows each event to the
// listener, then asks the gate at every call, so a gate that opens lets the very next event
// through.
class GatedAnalytics final : public AnalyticsService {
 public:
  void ReportEvent(const std::string& name, const AnalyticsParameters& parameters) override {
    if (State().analyticsListener) State().analyticsListener(name, parameters);
    // While the gate is closed the service is not even looked up, so no default is created for a
    // dropped event.
    if (Open()) InstalledAnalytics().ReportEvent(name, parameters);
  }
  void SendBufferedEvents() override {
    if (Open()) InstalledAnalytics().SendBufferedEvents();
  }

 private:
  static bool Open() {
    const std::function<bool()>& gate = State().analyticsGate;
    // No gate counts as open: the front is also used when only a listener is set, and events must
    // still get through then.
    return !gate || gate();
  }
};

}  // namespace

KeyValueStore& Services::Store() {
  return OrDefault<MemoryKeyValueStore>(State().store);
}
AnalyticsService& Services::Analytics() {
  static GatedAnalytics front;
  // The choice is made at this call. A reference to the service itself, taken before a gate or
  // listener was set, goes on bypassing both, so fetch it anew.
  if (State().analyticsGate || State().analyticsListener) return front;
  return InstalledAnalytics();
}
SocialPlatform& Services::Social() {
  return OrDefault<OfflineSocialPlatform>(State().social);
}
DeviceServices& Services::Device() {
  return OrDefault<SystemDeviceServices>(State().device);
}

void Services::SetStore(std::shared_ptr<KeyValueStore> store) {
  State().store = std::move(store);
}
void Services::SetAnalytics(std::shared_ptr<AnalyticsService> analytics) {
  State().analytics = std::move(analytics);
}
void Services::SetSocial(std::shared_ptr<SocialPlatform> social) {
  State().social = std::move(social);
}
void Services::SetDevice(std::shared_ptr<DeviceServices> device) {
  State().device = std::move(device);
}

void Services::SetAnalyticsGate(std::function<bool()> gate) {
  State().analyticsGate = std::move(gate);
}
bool Services::HasAnalyticsGate() {
  return static_cast<bool>(State().analyticsGate);
}
void Services::SetAnalyticsListener(
    std::function<void(const std::string&, const AnalyticsParameters&)> listener) {
  State().analyticsListener = std::move(listener);
}

void Services::UsePersistentDefaults(const std::filesystem::path& dataFolder) {
  SetStore(std::make_shared<FileKeyValueStore>(dataFolder));
  SetAnalytics(
      std::make_shared<FileAnalyticsService>(dataFolder / FileAnalyticsService::kFileName));
}

void Services::Reset() {
  // Overwriting the whole set also drops the listener. A service survives this only if someone
  // else still shares ownership of it.
  State() = Installed{};
}

}  // namespace engine
