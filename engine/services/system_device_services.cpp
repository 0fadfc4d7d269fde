#include "engine/services/system_device_services.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cctype>
#include <cstring>

#include "engine/core/log.h"

namespace engine {
namespace {

bool IsRoutable(const sockaddr* address) {
  if (address == nullptr) return false;
  if (address->sa_family == AF_INET) {
    sockaddr_in ipv4{};
    std::memcpy(&ipv4, address, sizeof ipv4);
    std::uint32_t host = ntohl(ipv4.sin_addr.s_addr);
    return (host >> 16) != 0xA9FE && (host >> 24) != 127 && host != 0;  // not 169.254/16
  }
  if (address->sa_family == AF_INET6) {
    sockaddr_in6 ipv6{};
    std::memcpy(&ipv6, address, sizeof ipv6);
    const unsigned char* b = ipv6.sin6_addr.s6_addr;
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
  std::size_t colon = address.find("://");
  if (colon == std::string::npos) return false;
  std::string scheme = address.substr(0, colon);
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return (scheme == "http" || scheme == "https") && address.size() > colon + 3;
}

void SystemDeviceServices::OpenAddress(const std::string& address) {
  opened_.push_back(address);
  if (!opener_) {
    Log::Info("Address not opened (no browser in this front end): " + address);
    return;
  }
  if (!IsWebAddress(address)) {
    Log::Warning("Address not opened (not an http or https address): " + address);
    return;
  }
  opener_(address);
}

}  // namespace engine
