#pragma once
// Sound banks: a folder of authored audio descriptions (see sound_description.h), one sound or
// music loop per JSON file, named after the file without its extension ("shot_burn.json" is the
// sound "shot_burn"). Loading renders every one of them into a mixer.

#include <filesystem>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/reflect/content_error.h"

namespace engine {

/// Renders every "*.json" of `folder` (in name order) into `mixer`. Files that cannot be read are
/// left out and listed in the returned errors (file, JSON path, what was expected); a folder that
/// does not exist is no error, just no sounds.
std::vector<ContentError> LoadSoundBank(const std::filesystem::path& folder, Mixer& mixer);

}  // namespace engine
