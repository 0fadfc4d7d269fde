/*
 * Checks which addresses count as web addresses and how an accepted one reaches the desktop's
 * opener program. The first test puts a table of addresses through the check alone. The others
 * start a real process: a small script placed first in PATH writes the arguments it received to a
 * file, which the test reads back. Refusals and failed starts are observed through the captured
 * warnings and the result of Open.
 */
#include "engine/services/desktop_address_opener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/escape_control.h"
#include "engine/core/log.h"
#include "engine/services/system_device_services.h"
#include "tests/engine/storage/temp_folder.h"

namespace {

using engine::DesktopAddressOpener;
using engine::SystemDeviceServices;
using storage_test::ReadText;
using storage_test::ScopedEnv;
using storage_test::TempFolder;
using storage_test::WriteText;

TEST(WebAddressTest, OnlyHttpAndHttpsAddressesWithAHostAreHandedOn) {
  struct Case {
    std::string address;
    bool web;
  };
  const std::vector<Case> cases = {
      {"https://example.org/privacy", true},
      {"http://example.org", true},
      {"HTTPS://Example.org/Terms", true},
      {"https://example.org:8443/a/b?c=d&e=f#g", true},
      {"https://user@example.org/", true},
      {"https://[::1]/policy", true},
      {"https://example.org/%20spaces%0Aescaped", true},
      // Characters a shell would act on are plain characters of an argument.
      {"https://example.org/?q=$(id);`id`|x&y='\"'", true},
      {"https://example.org/" + std::string(2048 - 20, 'a'), true},
      {"https://example.org/" + std::string(2048 - 19, 'a'), false},  // too long
      {"", false},
      {"https", false},
      {"https:", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"https://user@/x", false},
      {"https://:443/x", false},
      {"https:/example.org", false},
      {"//example.org", false},
      {"example.org", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"javascript://example.org/%0Aalert(1)", false},
      {"ftp://example.org/", false},
      {"mailto:privacy@example.org", false},
      {"xhttps://example.org", false},
      {"-https://example.org", false},
      {"--help", false},
      {" https://example.org", false},
      {"https://example.org/ --new-window", false},
      {"https://example.org/\nhttps://evil.example", false},
      {"https://example.org/\t", false},
      {"https://example.org/\x7f", false},
      {std::string("https://example.org/\0x", 22), false},
      {"https://\xc3\xa9xample.org/", false},
  };
  for (const Case& c : cases) {
    // Escaped for the failure message, as some of the addresses hold line breaks and other control
    // characters.
    EXPECT_EQ(SystemDeviceServices::IsWebAddress(c.address), c.web)
        << engine::EscapeControlCharacters(c.address);
  }
}

// A stand-in for the desktop's opener, first in PATH, that writes how many arguments it got and
// each of them to "calls" beside itself.
class FakeOpener {
 public:
  // The old PATH is kept behind the new folder, since the script itself needs dirname and mv.
  FakeOpener() : path_("PATH", folder_.Path().string() + ":" + std::getenv("PATH")) {
    const std::filesystem::path program = folder_ / DesktopAddressOpener::kProgram;
    // The script writes to a temporary name and then renames it. Calls waits for the final name to
    // appear, so it cannot read a half-written file.
    WriteText(program,
              "#!/bin/sh\n"
              "out=\"$(dirname \"$0\")/calls\"\n"
              "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } "
              "> \"$out.tmp\" && mv \"$out.tmp\" \"$out\"\n");
    // Without the execute permission the script could not be started as a program.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  }

  /// What the program wrote, once it has run (waits for it a while); empty if it never ran.
  std::string Calls() const {
    const std::filesystem::path calls = folder_ / "calls";
    // The script runs as a process of its own and may finish after Open has returned. Polls up to
    // 1000 times with 10 ms between, so about 10 s at most.
    for (int i = 0; i < 1000 && !std::filesystem::exists(calls); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return std::filesystem::exists(calls) ? ReadText(calls) : std::string();
  }
  // Looks once without waiting, for tests which expect that nothing was started.
  bool Ran() const { return std::filesystem::exists(folder_ / "calls"); }
  const TempFolder& Folder() const { return folder_; }

 private:
  // Must stay declared before path_: members are initialised in declaration order, and path_ is
  // built from this folder's path.
  TempFolder folder_;
  ScopedEnv path_;
};

TEST(DesktopAddressOpenerTest, TheAddressIsTheOpenersOneArgumentAndNoShellReadsIt) {
  engine::CapturingLogSink log;
  FakeOpener opener;
  // Through a shell, each of these would create a file.
  const std::string marker = (opener.Folder() / "ran-").string();
  // Tries four shell constructs: a semicolon, $( ), backticks and a pipe. ${IFS} stands where a
  // shell command needs a space, because a raw space would make the address fail the web check.
  const std::string address = "https://example.org/policy?a=1;touch${IFS}" + marker +
                              "1&b=$(touch${IFS}" + marker + "2)&c=`touch${IFS}" + marker +
                              "3`|touch${IFS}" + marker + "4";
  // If the address were refused here, the missing marker files would prove nothing about a shell.
  ASSERT_TRUE(SystemDeviceServices::IsWebAddress(address));

  SystemDeviceServices device;
  device.SetAddressOpener(DesktopAddressOpener());
  device.OpenAddress(address);

  // One argument, equal to the whole address. Calls also waits for the program to have run, so it
  // has to come before the search for marker files.
  EXPECT_EQ(opener.Calls(), "1\n[" + address + "]\n");
  for (const char* n : {"1", "2", "3", "4"}) EXPECT_FALSE(std::filesystem::exists(marker + n)) << n;
  EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty());
}

// Covers both ways in: the first two addresses go straight to the opener, the third through the
// device services. Each gives one warning, in the order of the calls.
TEST(DesktopAddressOpenerTest, AnythingButAWebAddressIsRefusedWithAWarning) {
  engine::CapturingLogSink log;
  FakeOpener opener;
  // Used directly, the opener checks too.
  EXPECT_FALSE(DesktopAddressOpener().Open("file:///etc/passwd"));
  EXPECT_FALSE(DesktopAddressOpener().Open("https://example.org/\n\x1b[2Jfake line"));
  SystemDeviceServices device;
  device.SetAddressOpener(DesktopAddressOpener());
  device.OpenAddress("--help");

  EXPECT_FALSE(opener.Ran());
  const std::vector<std::string> warnings = log.Texts(engine::LogLevel::Warning);
  // The count is asserted because the checks below index the warnings.
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_EQ(warnings[0], "Address not opened (not an http or https address): file:///etc/passwd");
  // The address is outside input: it cannot break the log line.
  EXPECT_EQ(warnings[1].find_first_of("\n\x1b"), std::string::npos) << warnings[1];
  EXPECT_EQ(warnings[2], "Address not opened (not an http or https address): --help");
}

TEST(DesktopAddressOpenerTest, AMissingOpenerIsReported) {
  engine::CapturingLogSink log;
  // The address itself is valid, so only the missing program can make this fail. The failure to
  // start is already known when Open returns.
  EXPECT_FALSE(DesktopAddressOpener("sightline-no-such-opener").Open("https://example.org/"));
  const std::vector<std::string> warnings = log.Texts(engine::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("\"sightline-no-such-opener\" could not be started"),
            std::string::npos)
      << warnings[0];
}

}  // namespace
