/*
 * Loads the table of cues and music, then turns transcript entries into mixer calls. Load checks
 * the shape of the JSON as it reads and throws at the first fault, so a caller never gets a
 * half-read table. OnEntry first updates the equipped ability and the music, then asks Match for a
 * one-shot sound. The ability is the only state carried from entry to entry, so entries must
 * arrive in the order they happened.
 */
#include "app/sound_cues.h"

#include "engine/assets/content_file.h"

namespace app {
namespace {

// A missing field reads as empty text, and a value that is not a string as its JSON form, so the
// number 3 is matched by "3" and true by "true".
std::string FieldText(const nlohmann::ordered_json& fields, const std::string& key) {
  if (!fields.contains(key)) return {};
  const auto& v = fields[key];
  return v.is_string() ? v.get<std::string>() : v.dump();
}

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& path,
                       const std::string& expected) {
  throw engine::ContentLoadError({{file.string(), path, "expected " + expected}});
}

std::string Text(const nlohmann::json& v, const std::filesystem::path& file,
                 const std::string& path) {
  if (!v.is_string()) Fail(file, path, "a text");
  return v.get<std::string>();
}

std::map<std::string, std::string> TextMap(const nlohmann::json& v,
                                           const std::filesystem::path& file,
                                           const std::string& path) {
  if (!v.is_object()) Fail(file, path, "an object of texts");
  std::map<std::string, std::string> out;
  // The key is added to the path, so a fault is reported at a place such as /cues/0/when/result.
  for (const auto& [key, value] : v.items()) out[key] = Text(value, file, path + "/" + key);
  return out;
}

}  // namespace

std::filesystem::path SoundCuesFile(const std::filesystem::path& contentRoot) {
  return contentRoot / "settings" / "sound_cues.json";
}

std::filesystem::path SoundBankFolder(const std::filesystem::path& contentRoot) {
  return contentRoot / "audio";
}

SoundCues SoundCues::Load(const std::filesystem::path& file) {
  const nlohmann::json doc = engine::ParseContentJson(engine::ReadTextFile(file), file.string());
  SoundCues cues;
  if (!doc.is_object()) Fail(file, "/", "an object with \"cues\" and \"music\"");
  if (doc.contains("cues")) {
    if (!doc["cues"].is_array()) Fail(file, "/cues", "a list");
    for (size_t i = 0; i < doc["cues"].size(); ++i) {
      const std::string path = "/cues/" + std::to_string(i);
      const nlohmann::json& c = doc["cues"][i];
      if (!c.is_object()) Fail(file, path, "an object");
      Cue cue;
      // Unknown keys are refused: a misspelt condition that was ignored would leave a cue matching
      // more entries than intended.
      for (const auto& [key, value] : c.items()) {
        const std::string at = path + "/" + key;
        if (key == "event")
          cue.event = Text(value, file, at);
        else if (key == "sound")
          cue.sound = Text(value, file, at);
        else if (key == "ability")
          cue.ability = Text(value, file, at);
        else if (key == "positive")
          cue.positive = Text(value, file, at);
        else if (key == "when")
          cue.when = TextMap(value, file, at);
        else if (key == "endsWith")
          cue.endsWith = TextMap(value, file, at);
        else
          Fail(file, at, "one of event, sound, ability, positive, when, endsWith");
      }
      if (cue.event.empty() || cue.sound.empty()) Fail(file, path, "an event and a sound");
      cues.cues_.push_back(std::move(cue));
    }
  }
  if (doc.contains("music")) {
    if (!doc["music"].is_array()) Fail(file, "/music", "a list");
    for (size_t i = 0; i < doc["music"].size(); ++i) {
      const std::string path = "/music/" + std::to_string(i);
      const nlohmann::json& m = doc["music"][i];
      if (!m.is_object() || !m.contains("sound") || !m.contains("levels") ||
          !m["levels"].is_array())
        Fail(file, path, "an object with \"levels\" (a list of level names) and \"sound\"");
      Music music;
      music.sound = Text(m["sound"], file, path + "/sound");
      for (size_t l = 0; l < m["levels"].size(); ++l)
        music.levels.push_back(Text(m["levels"][l], file, path + "/levels/" + std::to_string(l)));
      cues.music_.push_back(std::move(music));
    }
  }
  return cues;
}

const SoundCues::Cue* SoundCues::Match(const TranscriptEntry& entry) const {
  // Table order decides: a "shot" cue without an ability placed before the one for "Burn" would
  // take every shot. Conditions within one cue must all hold.
  for (const Cue& cue : cues_) {
    if (cue.event != entry.event) continue;
    if (!cue.ability.empty() && cue.ability != ability_) continue;
    bool ok = true;
    for (const auto& [key, value] : cue.when) ok = ok && FieldText(entry.fields, key) == value;
    for (const auto& [key, suffix] : cue.endsWith) {
      const std::string text = FieldText(entry.fields, key);
      // The length test must come first. For the text "Kill" and the suffix "KillSwitch", 4 - 10
      // would wrap round to a huge position and compare would throw.
      ok = ok && text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
    }
    if (!cue.positive.empty()) {
      const auto& f = entry.fields;
      // A field that is missing or not a number fails the cue, as do 0 and negative figures.
      ok = ok && f.contains(cue.positive) && f[cue.positive].is_number() &&
           f[cue.positive].get<double>() > 0;
    }
    if (ok) return &cue;
  }
  return nullptr;
}

void SoundCues::OnEntry(const TranscriptEntry& entry, engine::Mixer& mixer, bool live) {
  // Done before the match, so a cue for the "equip" entry itself already sees the new ability, and
  // before the live test, so shots after a silent stretch sound right.
  if (entry.event == "equip") ability_ = FieldText(entry.fields, "ability");
  if (entry.event == "level_start") {
    const std::string level = FieldText(entry.fields, "level_name");
    // The search does not stop at a hit: a level listed in two music entries starts both in table
    // order.
    for (const Music& m : music_)
      for (const std::string& name : m.levels)
        if (name == level) mixer.PlayMusic(m.sound);
  }
  if (!live) return;
  if (const Cue* cue = Match(entry)) mixer.Play(cue->sound);
}

}  // namespace app
