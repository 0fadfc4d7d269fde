#pragma once
// The address of the publisher's privacy-policy page: configuration given when the game is built
// (CMake's SIGHTLINE_PRIVACY_POLICY_URL), the default of every policy button's address setting.

#include <string>

namespace Frameworks::PrivacyPolicy {

/// The built-in policy address.
std::string PrivacyPolicyAddress();

}  // namespace Frameworks::PrivacyPolicy
