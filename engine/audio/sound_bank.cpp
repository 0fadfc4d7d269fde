/*
 * Loads the JSON descriptions of a folder, renders each one at the mixer's sample rate and adds it
 * under the file's stem. A file that fails is recorded and passed over, so the others still load.
 */
#include "engine/audio/sound_bank.h"

#include <algorithm>

#include "engine/assets/content_file.h"
#include "engine/audio/sound_description.h"
#include "engine/audio/synth.h"

namespace engine {

std::vector<ContentError> LoadSoundBank(const std::filesystem::path& folder, Mixer& mixer) {
  std::vector<ContentError> errors;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return errors;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  // Directory order is unspecified; sorting makes the order of loading and of errors repeatable.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    AudioDescription description;
    try {
      const nlohmann::json document = ParseContentJson(ReadTextFile(file), file.string());
      std::string error;
      if (!ReadAudioDescription(document, description, error)) {
        // Splits the reader's text into path and message: "/sound/gain: expected a number from 0
        // to 4" becomes "/sound/gain" and "expected a number from 0 to 4".
        const size_t colon = error.find(": expected ");
        errors.push_back({file.string(), error.substr(0, colon),
                          colon == std::string::npos ? error : error.substr(colon + 2)});
        continue;
      }
    } catch (const ContentLoadError& e) {
      errors.insert(errors.end(), e.Errors().begin(), e.Errors().end());
      continue;
    }
    const std::string name = file.stem().string();
    mixer.AddSound(name, description.isMusic ? RenderMusic(description.music, mixer.SampleRate())
                                             : RenderSound(description.sound, mixer.SampleRate()));
  }
  return errors;
}

}  // namespace engine
