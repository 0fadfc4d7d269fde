#pragma once
// The game's authoring rules as `sightline validate` runs them after the loader: each rule is
// registered with its component type (engine/reflect/authoring_rule.h), and the same rule runs
// when the component wakes up. Errors are what breaks play (a step that never ends, a throw at
// a prop's break, a level that cannot be won); warnings are what works but is most likely a
// mistake.

#include <filesystem>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/reflect/content_error.h"

namespace app {

/// Runs every rule over one built file of the content folder `contentRoot` (empty when unknown),
/// appending its findings.
void CheckAuthoring(const engine::BuiltContent& content, const std::filesystem::path& contentRoot,
                    std::vector<engine::ContentError>& errors,
                    std::vector<engine::ContentError>& warnings);

}  // namespace app
