/*
 * Reads a sound or music description from JSON into plain structs, checking keys, kinds and ranges
 * on the way. ReadAudioDescription chooses the branch and passes one Reader down through ReadSound
 * or ReadMusic to ReadLayer. Each step returns false at the first fault and its caller stops too,
 * so the error string holds that fault with its JSON path. Optional keys that are absent keep the
 * struct's defaults. After a failure the output may be partly filled.
 */
#include "engine/audio/sound_description.h"

#include <cmath>
#include <initializer_list>

namespace engine {
namespace {

// Each step counts as 15 / tempo seconds: 256 steps at tempo 60 take exactly 64 and pass, while at
// tempo 59 they take about 65.1 and are refused.
constexpr float kMaxLoopSeconds = 64.0f;

using Json = nlohmann::json;

// Reads fields of one JSON object into place; the first fault stops the reading with its path.
class Reader {
 public:
  Reader(std::string& error) : error_(error) {}

  // Refuses unknown keys, so a misspelt optional key is reported instead of silently leaving the
  // default. Missing keys are not checked here; the callers do that for the required ones.
  bool Object(const Json& v, const std::string& path, std::initializer_list<const char*> keys) {
    if (!v.is_object()) return Fail(path, "an object");
    for (const auto& [key, value] : v.items()) {
      bool known = false;
      for (const char* k : keys) known = known || key == k;
      if (!known) return Fail(path + "/" + key, "no such key here");
    }
    return true;
  }

  // An absent key is success and leaves `out` as it was. Both bounds are allowed, and the value is
  // compared as a double before it is narrowed to float.
  bool Number(const Json& v, const std::string& path, const char* key, float low, float high,
              float& out) {
    if (!v.contains(key)) return true;
    const Json& x = v[key];
    if (!x.is_number() || !std::isfinite(x.get<double>()) || x.get<double>() < low ||
        x.get<double>() > high)
      return Fail(path + "/" + key, "a number from " + Text(low) + " to " + Text(high));
    out = x.get<float>();
    return true;
  }

  // Takes the value itself instead of an object and key, so it also serves the elements of a
  // note's array. A number written as 3.0 is refused, since the parser stores it as floating
  // point.
  bool Integer(const Json& v, const std::string& path, int low, int high, int& out) {
    if (!v.is_number_integer() || v.get<long long>() < low || v.get<long long>() > high)
      return Fail(path,
                  "a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    out = v.get<int>();
    return true;
  }

  // Returns false so that callers can return the call itself. LoadSoundBank looks for the ":
  // expected " written here, so the two must change together.
  bool Fail(const std::string& path, const std::string& expected) {
    error_ = (path.empty() ? std::string("/") : path) + ": expected " + expected;
    return false;
  }

 private:
  // Shortens the fixed six decimals for messages: 20000.000000 loses its zeros up to the point,
  // then the point, and becomes "20000". The point is what protects the zeros before it.
  static std::string Text(float x) {
    std::string s = std::to_string(x);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
  // Owned by the caller and written only by Fail, so it keeps its earlier text when reading
  // succeeds.
  std::string& error_;
};

bool ReadLayer(Reader& r, const Json& v, const std::string& path, SoundLayer& layer) {
  if (!r.Object(v, path,
                {"wave", "frequency", "frequencyEnd", "delay", "attack", "decay", "sustain", "hold",
                 "release", "gain", "filter", "cutoff", "seed"}))
    return false;
  if (v.contains("wave")) {
    const Json& w = v["wave"];
    // A value that is not a string becomes an empty name, which matches no wave and ends in the
    // same message as an unknown one.
    const std::string name = w.is_string() ? w.get<std::string>() : "";
    if (name == "sine")
      layer.wave = Wave::Sine;
    else if (name == "square")
      layer.wave = Wave::Square;
    else if (name == "saw")
      layer.wave = Wave::Saw;
    else if (name == "triangle")
      layer.wave = Wave::Triangle;
    else if (name == "noise")
      layer.wave = Wave::Noise;
    else
      return r.Fail(path + "/wave", "\"sine\", \"square\", \"saw\", \"triangle\" or \"noise\"");
  }
  if (v.contains("filter")) {
    const Json& f = v["filter"];
    const std::string name = f.is_string() ? f.get<std::string>() : "";
    if (name == "lowpass")
      layer.filter = FilterKind::LowPass;
    else if (name == "highpass")
      layer.filter = FilterKind::HighPass;
    else if (name == "none")
      layer.filter = FilterKind::None;
    else
      return r.Fail(path + "/filter", "\"lowpass\", \"highpass\" or \"none\"");
  }
  // Number writes floats, so the seed passes through one. Whole numbers up to 65535 are exact in a
  // float; a fraction is cut off, 7.9 giving 7.
  float seed = static_cast<float>(layer.seed);
  // The chain stops at the first false, which keeps a later fault from overwriting the error.
  const bool ok = r.Number(v, path, "frequency", 1, 20000, layer.frequency) &&
                  r.Number(v, path, "frequencyEnd", 0, 20000, layer.frequencyEnd) &&
                  r.Number(v, path, "delay", 0, 10, layer.delay) &&
                  r.Number(v, path, "attack", 0, 10, layer.attack) &&
                  r.Number(v, path, "decay", 0, 10, layer.decay) &&
                  r.Number(v, path, "sustain", 0, 1, layer.sustain) &&
                  r.Number(v, path, "hold", 0, 10, layer.hold) &&
                  r.Number(v, path, "release", 0, 10, layer.release) &&
                  r.Number(v, path, "gain", 0, 4, layer.gain) &&
                  r.Number(v, path, "cutoff", 10, 20000, layer.cutoff) &&
                  r.Number(v, path, "seed", 0, 65535, seed);
  layer.seed = static_cast<unsigned>(seed);
  return ok;
}

bool ReadSound(Reader& r, const Json& v, const std::string& path, SoundDescription& sound) {
  if (!r.Object(v, path, {"gain", "layers"}) || !r.Number(v, path, "gain", 0, 4, sound.gain))
    return false;
  // Unlike a music file's tracks, the layers may not be an empty list.
  if (!v.contains("layers") || !v["layers"].is_array() || v["layers"].empty() ||
      v["layers"].size() > 16)
    return r.Fail(path + "/layers", "a list of 1 to 16 layers");
  for (size_t i = 0; i < v["layers"].size(); ++i) {
    SoundLayer layer;
    if (!ReadLayer(r, v["layers"][i], path + "/layers/" + std::to_string(i), layer)) return false;
    sound.layers.push_back(layer);
  }
  return true;
}

// Tempo and steps are read before the tracks, because the loop's length and the limits on each
// note depend on them.
bool ReadMusic(Reader& r, const Json& v, const std::string& path, MusicDescription& music) {
  if (!r.Object(v, path, {"tempo", "steps", "gain", "tracks"}) ||
      !r.Number(v, path, "tempo", 30, 300, music.tempo) ||
      !r.Number(v, path, "gain", 0, 4, music.gain))
    return false;
  // When absent, the default number of steps still goes through the length check below, as the
  // tempo may be slow.
  if (v.contains("steps") && !r.Integer(v["steps"], path + "/steps", 1, 256, music.steps))
    return false;
  // The loop is rendered whole: its length and its notes bound the work a file can ask for.
  if (static_cast<float>(music.steps) * 15.0f / music.tempo > kMaxLoopSeconds)
    return r.Fail(path + "/steps", "a loop of at most 64 seconds (steps x 15 / tempo)");
  if (!v.contains("tracks") || !v["tracks"].is_array() || v["tracks"].size() > 16)
    return r.Fail(path + "/tracks", "a list of up to 16 tracks");
  for (size_t t = 0; t < v["tracks"].size(); ++t) {
    const std::string tp = path + "/tracks/" + std::to_string(t);
    const Json& tj = v["tracks"][t];
    MusicTrack track;
    // Sum of the note lengths in this track, which bounds the rendering work however the notes
    // overlap.
    int noteSteps = 0;
    if (!r.Object(tj, tp, {"instrument", "gain", "notes"}) ||
        !r.Number(tj, tp, "gain", 0, 4, track.gain))
      return false;
    if (!tj.contains("instrument")) return r.Fail(tp + "/instrument", "a layer");
    if (!ReadLayer(r, tj["instrument"], tp + "/instrument", track.instrument)) return false;
    if (!tj.contains("notes") || !tj["notes"].is_array() || tj["notes"].size() > 1024)
      return r.Fail(tp + "/notes", "a list of up to 1024 notes");
    for (size_t n = 0; n < tj["notes"].size(); ++n) {
      const std::string np = tp + "/notes/" + std::to_string(n);
      const Json& nj = tj["notes"][n];
      if (!nj.is_array() || nj.size() != 3) return r.Fail(np, "[step, MIDI note, length]");
      MusicNote note;
      // The start must lie within the loop, but start and length are checked separately: in a
      // 16-step loop a note at step 15 with length 4 is accepted.
      if (!r.Integer(nj[0], np + "/0", 0, music.steps - 1, note.step) ||
          !r.Integer(nj[1], np + "/1", 0, 127, note.note) ||
          !r.Integer(nj[2], np + "/2", 1, music.steps, note.length))
        return false;
      track.notes.push_back(note);
      noteSteps += note.length;
      // With 16 steps the limit is 64: sixteen notes of length 4 pass, and one more of length 1 is
      // refused. Testing inside the loop stops at the first note past it.
      if (noteSteps > 4 * music.steps)
        return r.Fail(tp + "/notes", "notes that sound at most 4 at a time on average");
    }
    music.tracks.push_back(std::move(track));
  }
  return true;
}

}  // namespace

bool ReadAudioDescription(const nlohmann::json& document, AudioDescription& out,
                          std::string& error) {
  Reader r(error);
  // Clears what an earlier read left, since layers and tracks are appended.
  out = {};
  if (!r.Object(document, "", {"sound", "music"})) return false;
  // The two tests are equal both when neither key is present and when both are, so this refuses
  // either case.
  if (document.contains("sound") == document.contains("music"))
    return r.Fail("", "one of \"sound\" or \"music\"");
  if (document.contains("sound")) return ReadSound(r, document["sound"], "/sound", out.sound);
  out.isMusic = true;
  return ReadMusic(r, document["music"], "/music", out.music);
}

}  // namespace engine
