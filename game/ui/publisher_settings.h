#pragma once
// Build configuration of the publisher's pages. A build sets its own address with
// -DSIGHTLINE_PRIVACY_POLICY_URL='"https://..."'; content may still author another one on each
// window that opens the page.

#ifndef SIGHTLINE_PRIVACY_POLICY_URL
#define SIGHTLINE_PRIVACY_POLICY_URL "https://sightline.example/privacy-policy"
#endif

namespace Framework::UI {

/// The address of the publisher's privacy-policy page.
inline constexpr const char* kPrivacyPolicyUrl = SIGHTLINE_PRIVACY_POLICY_URL;

}  // namespace Framework::UI
