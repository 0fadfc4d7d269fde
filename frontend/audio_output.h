#pragma once
// AudioOutput: plays a mixer on the system's default sound device through OpenAL (OpenAL Soft on
// the desktop; emscripten's OpenAL over WebAudio in the browser). A few short buffers are kept
// queued on one streaming source; Pump, called once a frame, refills those the device has
// played from the mixer and restarts the source after a stall. Headless runs never open one.

#include <memory>
#include <string>

#include "engine/audio/mixer.h"

namespace frontend {

class AudioOutput {
 public:
  /// Stereo frames in each queued buffer, and how many buffers stay queued.
  static constexpr int kBufferFrames = 1024;
  static constexpr int kBuffers = 4;

  /// Opens the default device for `mixer` (which must outlive the output); null with the reason
  /// in `error` when there is no device or it refuses the stream.
  static std::unique_ptr<AudioOutput> Open(engine::Mixer& mixer, std::string& error);
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  /// Refills and requeues the buffers the device has finished.
  void Pump();

  /// What has gone to the device so far: stereo frames, and those of them with a sample that is
  /// not silence (the browser's test of its sound reads these).
  struct Sent {
    long long frames = 0;
    long long audibleFrames = 0;
  };
  const Sent& SentSoFar() const { return sent_; }

 private:
  explicit AudioOutput(engine::Mixer& mixer) : mixer_(mixer) {}
  void Fill(unsigned buffer);

  engine::Mixer& mixer_;
  void* device_ = nullptr;
  void* context_ = nullptr;
  unsigned source_ = 0;
  unsigned buffers_[kBuffers] = {};
  Sent sent_;
};

}  // namespace frontend
