/*
 * Covers the device services by themselves and then the shared registry that hands out store,
 * analytics, social and device services. The registry's state is static, so the fixture resets it
 * after each of its tests. Its tests go from the in-memory defaults, through replacing single
 * services, to defaults that write files. What was installed is judged by its effects: the test
 * keeps its own pointer to a service, or reads the written files directly.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/services/analytics_service.h"
#include "engine/services/file_analytics_service.h"
#include "engine/services/fixed_device_services.h"
#include "engine/services/offline_social_platform.h"
#include "engine/services/recording_analytics_service.h"
#include "engine/services/services.h"
#include "engine/services/system_device_services.h"
#include "engine/storage/file_key_value_store.h"
#include "engine/storage/memory_key_value_store.h"
#include "tests/engine/storage/temp_folder.h"

namespace {

// Recording and opening are separate: all six addresses are recorded, two reach the opener, and
// the three that are not web addresses give a warning each. The first call, made with no opener
// set, gives none.
TEST(SystemDeviceServicesTest, AddressesAreRecordedAndOnlyWebOnesReachTheOpener) {
  engine::CapturingLogSink log;
  engine::SystemDeviceServices device;
  device.OpenAddress("https://example.org/privacy");  // no opener yet: recorded only

  std::vector<std::string> handed;
  device.SetAddressOpener([&](const std::string& address) { handed.push_back(address); });
  device.OpenAddress("https://example.org/privacy");
  device.OpenAddress("HTTP://example.org/terms");
  device.OpenAddress("file:///etc/passwd");
  device.OpenAddress("javascript:alert(1)");
  device.OpenAddress("https://");

  EXPECT_EQ(handed,
            (std::vector<std::string>{"https://example.org/privacy", "HTTP://example.org/terms"}));
  EXPECT_EQ(device.OpenedAddresses().size(), 6u);
  // Index 3 because the address opened before the opener was set is recorded too.
  EXPECT_EQ(device.OpenedAddresses()[3], "file:///etc/passwd");
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 3u);
}

TEST(SystemDeviceServicesTest, LanguageFollowsTheEnvironment) {
  // On POSIX systems LC_ALL and LC_MESSAGES take precedence over LANG, so both are cleared to let
  // LANG decide, whatever the machine running the test has set.
  storage_test::ScopedEnv all("LC_ALL", std::nullopt);
  storage_test::ScopedEnv messages("LC_MESSAGES", std::nullopt);
  // One device object serves both languages, which shows that the environment is read at each call
  // and not kept from construction.
  engine::SystemDeviceServices device;
  {
    storage_test::ScopedEnv lang("LANG", "de_DE.UTF-8");
    EXPECT_EQ(device.SystemLanguage(), engine::Language::German);
  }
  storage_test::ScopedEnv lang("LANG", "ru_RU.UTF-8");
  EXPECT_EQ(device.SystemLanguage(), engine::Language::Russian);
}

class ServicesTest : public ::testing::Test {
 protected:
  // Runs after a failed assertion too, so a service installed by one test does not reach the next.
  ~ServicesTest() override { engine::Services::Reset(); }
};

TEST_F(ServicesTest, DefaultsLiveInMemory) {
  // Other tests in the same process may have installed services before this one.
  engine::Services::Reset();
  // A dynamic_cast of a pointer gives null for another type, so these checks identify the concrete
  // default behind each interface.
  EXPECT_NE(dynamic_cast<engine::MemoryKeyValueStore*>(&engine::Services::Store()), nullptr);
  EXPECT_NE(dynamic_cast<engine::RecordingAnalyticsService*>(&engine::Services::Analytics()),
            nullptr);
  EXPECT_NE(dynamic_cast<engine::OfflineSocialPlatform*>(&engine::Services::Social()), nullptr);
  EXPECT_NE(dynamic_cast<engine::SystemDeviceServices*>(&engine::Services::Device()), nullptr);
  // The same instance until replaced.
  engine::Services::Store().SetInt("k", 1);
  EXPECT_EQ(engine::Services::Store().GetInt("k"), 1);
  // Replaces the store as well, so the key written above is gone.
  engine::Services::Reset();
  EXPECT_FALSE(engine::Services::Store().HasKey("k"));
}

TEST_F(ServicesTest, SettersInstallAndNullRestoresADefault) {
  auto device = std::make_shared<engine::FixedDeviceServices>();
  device->SetSystemLanguage(engine::Language::French);
  device->SetInternetReachable(false);
  engine::Services::SetDevice(device);
  EXPECT_EQ(engine::Services::Device().SystemLanguage(), engine::Language::French);
  EXPECT_FALSE(engine::Services::Device().IsInternetReachable());
  // Goes through the registry while the result is read from the test's own pointer, which shows
  // that both are the same object.
  engine::Services::Device().OpenAddress("https://example.org");
  EXPECT_EQ(device->OpenedAddresses(), std::vector<std::string>{"https://example.org"});

  auto social = std::make_shared<engine::OfflineSocialPlatform>();
  engine::Services::SetSocial(social);
  engine::Services::Social().Initialize();
  engine::Services::Social().Initialize();
  // Both calls reach the platform; the registry does not swallow the repeated one.
  EXPECT_EQ(social->InitializeCount(), 2);

  auto store = std::make_shared<engine::MemoryKeyValueStore>();
  engine::Services::SetStore(store);
  engine::Services::Store().SetInt("GdprConsent", 1);
  engine::Services::Store().Save();
  EXPECT_EQ(store->SaveCount(), 1);
  // Null does not leave the slot empty: a fresh default takes its place, so Store can still return
  // a reference.
  engine::Services::SetStore(nullptr);
  // The test still holds the old store, so the new one cannot have been given the same address and
  // comparing addresses is meaningful.
  EXPECT_NE(&engine::Services::Store(), store.get());
  EXPECT_FALSE(engine::Services::Store().HasKey("GdprConsent"));
}

TEST_F(ServicesTest, PersistentDefaultsWriteToTheDataFolder) {
  storage_test::TempFolder folder;
  engine::Services::UsePersistentDefaults(folder.Path());
  engine::Services::Store().SetInt("GdprConsent", 1);
  // Asserted because the check below reads the file back and depends on a successful save.
  ASSERT_TRUE(engine::Services::Store().Save());
  engine::Services::Analytics().ReportEvent("level_start", {{"level_number", 1}});
  engine::Services::Analytics().SendBufferedEvents();

  // A second store opened on the same folder sees only what reached the disk, not the first
  // store's memory.
  EXPECT_EQ(engine::FileKeyValueStore(folder.Path()).GetInt("GdprConsent"), 1);
  std::string lines = storage_test::ReadText(folder / engine::FileAnalyticsService::kFileName);
  // One JSON object per line, closed by a line break. Comparing the exact text also fixes the
  // order of the keys.
  EXPECT_EQ(lines, "{\"event\":\"level_start\",\"parameters\":{\"level_number\":1}}\n");
}

}  // namespace
