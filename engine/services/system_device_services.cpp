/*
 * Answers device questions from the operating system's interface list and the environment, and
 * filters addresses before an opener gets them. Reachability is judged from local interfaces
 * alone; no packet is sent. An address is recorded first, then checked, then handed on if an
 * opener is installed.
 */
#include "engine/services/system_device_services.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cctype>
#include <cstring>
#include <string_view>

#include "engine/core/escape_control.h"
#include "engine/core/log.h"

namespace engine {
namespace {

bool IsRoutable(const sockaddr* address) {
  if (address == nullptr) return false;
  if (address->sa_family == AF_INET) {
    sockaddr_in ipv4{};
    // Copying into a local of the right type avoids reading the generic sockaddr through a
    // mismatched pointer.
    std::memcpy(&ipv4, address, sizeof ipv4);
    std::uint32_t host = ntohl(ipv4.sin_addr.s_addr);
    return (host >> 16) != 0xA9FE && (host >> 24) != 127 && host != 0;  // not 169.254/16
  }
  if (address->sa_family == AF_INET6) {
    sockaddr_in6 ipv6{};
    std::memcpy(&ipv6, address, sizeof ipv6);
    const unsigned char* b = ipv6.sin6_addr.s6_addr;
    // Link-local is fe80::/10, so only the top two bits of the second byte count: fe80 to febf
    // match.
    bool linkLocal = b[0] == 0xFE && (b[1] & 0xC0) == 0x80;
    return !linkLocal && !IN6_IS_ADDR_LOOPBACK(&ipv6.sin6_addr) &&
           !IN6_IS_ADDR_UNSPECIFIED(&ipv6.sin6_addr);
  }
  return false;
}

}  // namespace

bool SystemDeviceServices::IsInternetReachable() const {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return false;
  bool reachable = false;
  // The loop ends by its condition rather than by returning, so the list is freed on every path
  // once it was obtained.
  for (ifaddrs* entry = list; entry != nullptr && !reachable; entry = entry->ifa_next) {
    unsigned flags = entry->ifa_flags;
    bool up = (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0;
    reachable = up && IsRoutable(entry->ifa_addr);
  }
  ::freeifaddrs(list);
  return reachable;
}

Language SystemDeviceServices::SystemLanguage() const {
  return LanguageFromEnvironment();
}

bool SystemDeviceServices::IsWebAddress(const std::string& address) {
  if (address.size() > kMaxAddressLength) return false;
  // Printable ASCII only: no spaces or control characters that a program could read as the end
  // of the address or as a second one (other characters are written with %-escapes).
  for (char c : address)
    if (const auto byte = static_cast<unsigned char>(c); byte <= ' ' || byte > '~') return false;
  const std::size_t separator = address.find("://");
  if (separator == std::string::npos) return false;
  std::string scheme = address.substr(0, separator);
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != "http" && scheme != "https") return false;
  // A host must follow: "https:///etc/passwd" names none.
  const std::size_t hostStart = separator + 3;
  const std::size_t hostEnd = address.find_first_of("/?#", hostStart);
  std::string_view authority(address);
  authority = authority.substr(
      hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
  const std::size_t at = authority.rfind('@');
  const std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
  return !host.empty() && host[0] != ':';
}

void SystemDeviceServices::OpenAddress(const std::string& address) {
  opened_.push_back(address);
  if (!IsWebAddress(address)) {
    // A refused address may hold control characters, hence the escaping. One that passed the check
    // is printable ASCII and is logged as it is.
    Log::Warning("Address not opened (not an http or https address): " +
                 EscapeControlCharacters(address));
    return;
  }
  if (!opener_) {
    Log::Info("Address not opened (no browser in this front end): " + address);
    return;
  }
  opener_(address);
}

}  // namespace engine
