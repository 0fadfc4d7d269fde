#pragma once
// Synth: renders authored sound and music descriptions into samples (mono, floats around 0 at
// the given rate). Rendering is a pure function of the description and the rate: the noise comes
// from the layer's seed, never from a clock or a shared generator, so a run's sound is the same
// on every machine.

#include <vector>

#include "engine/audio/sound_description.h"

namespace engine {

/// Seconds from a layer's start to the end of its release.
float LayerLength(const SoundLayer& layer);
/// The samples of `sound`: as long as its longest layer with its delay.
std::vector<float> RenderSound(const SoundDescription& sound, int sampleRate);
/// One turn of the loop (steps of a sixteenth note at the tempo); notes that ring past its end
/// continue at its start, so the loop joins without a click.
std::vector<float> RenderMusic(const MusicDescription& music, int sampleRate);

}  // namespace engine
