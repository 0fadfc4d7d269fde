/*
 * Builds a whole WAV file in memory, a 44-byte header followed by 16-bit samples, and writes it to
 * disk in one go. EncodeWav does no file work, so its bytes can be examined without a file.
 */
#include "engine/audio/wav_file.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace engine {
namespace {

// Appends the lowest `bytes` bytes, least significant first, as WAV requires: 36 in 4 bytes is 24
// 00 00 00 in hex.
void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int sampleRate) {
  constexpr int channels = 2, bytesPerSample = 2;
  // `samples` already counts both channels, so the channel count is not a factor here.
  const auto data = static_cast<std::uint32_t>(samples.size() * bytesPerSample);
  std::vector<std::uint8_t> out;
  out.reserve(44 + data);
  for (char c : {'R', 'I', 'F', 'F'}) out.push_back(static_cast<std::uint8_t>(c));
  // The RIFF size leaves out its own field and the tag before it, hence 36 and not 44.
  Put(out, 36 + data, 4);
  for (char c : {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '})
    out.push_back(static_cast<std::uint8_t>(c));
  Put(out, 16, 4);
  Put(out, 1, 2);  // PCM
  Put(out, channels, 2);
  Put(out, static_cast<std::uint32_t>(sampleRate), 4);
  Put(out, static_cast<std::uint32_t>(sampleRate * channels * bytesPerSample), 4);
  Put(out, channels * bytesPerSample, 2);
  Put(out, 8 * bytesPerSample, 2);
  for (char c : {'d', 'a', 't', 'a'}) out.push_back(static_cast<std::uint8_t>(c));
  Put(out, data, 4);
  for (float s : samples) {
    // NaN would pass through clamp and has no valid integer value, so non-finite samples become
    // silence.
    const float clamped = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    const auto v = static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
    Put(out, static_cast<std::uint16_t>(v), 2);
  }
  return out;
}

void WriteWav(const std::filesystem::path& file, const std::vector<float>& samples,
              int sampleRate) {
  const std::vector<std::uint8_t> bytes = EncodeWav(samples, sampleRate);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a late write error shows in the check below.
  out.close();
  if (!out) throw std::runtime_error("cannot write the sound file \"" + file.string() + "\"");
}

}  // namespace engine
