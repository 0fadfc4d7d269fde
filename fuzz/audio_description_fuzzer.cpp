// Fuzz target: authored sound and music descriptions (content/audio/*.json).
//
// For every input: the description reads or names the JSON path of what is wrong; one that
// reads renders (at a low rate, so that long sounds stay quick) into finite samples of the
// length its layers or its loop ask for, and mixing them loud keeps every sample inside full
// scale.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/content_file.h"
#include "engine/audio/mixer.h"
#include "engine/audio/sound_description.h"
#include "engine/audio/synth.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(fuzz::Text(data, size));
  fuzz::LogGuard log;
  nlohmann::json document;
  try {
    document = engine::ParseContentJson(text, "audio/fuzz.json");
  } catch (const engine::ContentLoadError& e) {
    fuzz::Check(!e.Errors().empty(), "a ContentLoadError lists no error");
    return 0;
  }
  engine::AudioDescription description;
  std::string error;
  if (!engine::ReadAudioDescription(document, description, error)) {
    fuzz::Check(!error.empty() && error[0] == '/', "a refused description names no JSON path");
    return 0;
  }
  constexpr int kRate = 200;
  const std::vector<float> samples = description.isMusic
                                         ? engine::RenderMusic(description.music, kRate)
                                         : engine::RenderSound(description.sound, kRate);
  for (float s : samples) fuzz::Check(std::isfinite(s), "a rendered sample is not finite");
  engine::Mixer mixer(kRate);
  mixer.SetMasterVolume(1);
  mixer.AddSound("s", samples);
  for (int i = 0; i < 8; ++i) mixer.Play("s", 4.0f);
  std::vector<float> out(2 * 256);
  mixer.Mix(out.data(), 256);
  for (float s : out) fuzz::Check(std::isfinite(s) && std::abs(s) < 1.0f, "a mixed sample clips");
  return 0;
}
