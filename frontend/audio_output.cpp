/*
 * Streams a mixer to the default OpenAL device through a small set of buffers that circulate on
 * one source. Open builds device, context, source and buffers in that order, then fills the queue
 * and starts playing. Pump has to be called often enough to keep the queue from draining: four
 * buffers of 1024 frames last about 85 ms at 48000 Hz.
 */
#include "frontend/audio_output.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace frontend {

std::unique_ptr<AudioOutput> AudioOutput::Open(engine::Mixer& mixer, std::string& error) {
  std::unique_ptr<AudioOutput> out(new AudioOutput(mixer));
  ALCdevice* device = alcOpenDevice(nullptr);
  if (device == nullptr) {
    error = "no sound device opens";
    return nullptr;
  }
  // Stored at once, so that each early return below closes the device through the destructor of
  // `out`.
  out->device_ = device;
  const ALCint attributes[] = {ALC_FREQUENCY, mixer.SampleRate(), 0};
  ALCcontext* context = alcCreateContext(device, attributes);
  // A device that will not run at the mixer's rate (a browser whose audio keeps its own) still
  // plays the buffers, resampled from the rate they are given at.
  if (context == nullptr) context = alcCreateContext(device, nullptr);
  if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
    error = "the sound device refuses a context";
    // `out` does not hold the context yet, so its destructor would not release this one.
    if (context != nullptr) alcDestroyContext(context);
    return nullptr;
  }
  out->context_ = context;
  alGenSources(1, &out->source_);
  alGenBuffers(kBuffers, out->buffers_);
  if (alGetError() != AL_NO_ERROR) {
    error = "the sound device refuses a stream";
    return nullptr;
  }
  for (ALuint buffer : out->buffers_) out->Fill(buffer);
  alSourceQueueBuffers(out->source_, kBuffers, out->buffers_);
  alSourcePlay(out->source_);
  return out;
}

AudioOutput::~AudioOutput() {
  if (context_ != nullptr) {
    // The source goes before its buffers, because OpenAL refuses to delete a buffer that is still
    // attached. The context is released before it is destroyed, and the device closes last.
    alSourceStop(source_);
    alDeleteSources(1, &source_);
    alDeleteBuffers(kBuffers, buffers_);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
  }
  if (device_ != nullptr) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

void AudioOutput::Fill(unsigned buffer) {
  std::vector<float> mixed(2 * kBufferFrames);
  mixer_.Mix(mixed.data(), kBufferFrames);
  std::vector<std::int16_t> pcm(mixed.size());
  // Full scale 1.0 becomes 32767, and 0.5 becomes 16384.
  for (size_t i = 0; i < mixed.size(); ++i)
    pcm[i] = static_cast<std::int16_t>(std::lround(mixed[i] * 32767.0f));
  sent_.frames += kBufferFrames;
  // Left and right samples alternate, so a step of two is one frame, counted once even if both
  // sides sound.
  for (size_t i = 0; i < pcm.size(); i += 2)
    if (pcm[i] != 0 || pcm[i + 1] != 0) ++sent_.audibleFrames;
  alBufferData(buffer, AL_FORMAT_STEREO16, pcm.data(),
               static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), mixer_.SampleRate());
}

void AudioOutput::Pump() {
  ALint processed = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  while (processed-- > 0) {
    ALuint buffer = 0;
    // OpenAL hands back the oldest finished buffer, and requeuing it at the tail keeps the sound
    // in order.
    alSourceUnqueueBuffers(source_, 1, &buffer);
    Fill(buffer);
    alSourceQueueBuffers(source_, 1, &buffer);
  }
  ALint state = 0;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  // A frame that came late let the queue run dry: the source stopped and must be started again.
  if (state != AL_PLAYING) alSourcePlay(source_);
}

}  // namespace frontend
