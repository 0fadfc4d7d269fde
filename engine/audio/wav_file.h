#pragma once
// WavFile: 16-bit PCM WAV files of interleaved stereo floats, for offline sound (tests, trailers).

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

/// The bytes of a WAV file of `samples` (interleaved stereo, -1..1, clamped) at `sampleRate`.
std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int sampleRate);
/// Writes EncodeWav's bytes; throws std::runtime_error naming the file when it cannot.
void WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate);

}  // namespace engine
