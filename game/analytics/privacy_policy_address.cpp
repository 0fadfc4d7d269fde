/*
 * Returns the address compiled in as a macro; compilation stops when the build defines none.
 */
#include "game/analytics/privacy_policy_address.h"

#ifndef SIGHTLINE_PRIVACY_POLICY_URL
#error "SIGHTLINE_PRIVACY_POLICY_URL is set by the build"
#endif

namespace Frameworks::PrivacyPolicy {

std::string PrivacyPolicyAddress() {
  return SIGHTLINE_PRIVACY_POLICY_URL;
}

}  // namespace Frameworks::PrivacyPolicy
