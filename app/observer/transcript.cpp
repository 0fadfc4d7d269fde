#include "app/observer/transcript.h"

#include <cmath>
#include <cstdio>

#include "engine/core/escape_control.h"

namespace app {
namespace {

using Json = nlohmann::ordered_json;

// Figures as people read them: texts without quotes, numbers as JSON writes them.
// Control characters of content texts (level and object names) are escaped: a line stays a line.
std::string Plain(const Json& value) {
  if (value.is_string()) return engine::EscapeControlCharacters(value.get<std::string>());
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string Field(const Json& fields, const char* name) {
  const auto found = fields.find(name);
  return found == fields.end() ? std::string("?") : Plain(*found);
}

std::string Quoted(const Json& fields, const char* name) {
  return "\"" + Field(fields, name) + "\"";
}

// The level as the end screens show it: its number and its catalogue name.
std::string Level(const Json& fields) {
  return "level " + Field(fields, "level_number") + " " + Quoted(fields, "level_name");
}

std::string Signed(const Json& value) {
  const std::string text = Plain(value);
  return value.is_number() && value.get<double>() >= 0 ? "+" + text : text;
}

std::string Describe(const TranscriptEntry& entry) {
  const Json& f = entry.fields;
  const std::string& e = entry.event;
  if (e == "run")
    return "run with seed " + Field(f, "seed") + ", skill " + Field(f, "skill") + ", consent " +
           Field(f, "consent") + (f.value("autoplay", false) ? ", autoplay" : ", no autoplay");
  if (e == "level_start")
    return Level(f) + " starts (" + Field(f, "level_type") + ", loop " + Field(f, "level_loop") +
           ")";
  if (e == "level_finish")
    return Level(f) + (Field(f, "result") == "win" ? " won" : " lost") + " in " + Field(f, "time") +
           " s, progress " + Field(f, "progress") + "%";
  if (e == "shot")
    return f.contains("target") ? "shot at " + Field(f, "target") : "shot into nothing";
  if (e == "hit") return "hit " + Field(f, "target");
  if (e == "player_hit") return "the player is hit";
  if (e == "death") return Field(f, "enemy") + " dies";
  if (e == "coins")
    return "coins " + Field(f, "coins") + " (" + Signed(f.value("change", Json())) + ")";
  if (e == "purchase")
    return "bought " + Field(f, "ability") + " for " + Field(f, "price") + " coins";
  if (e == "equip") return "equipped " + Field(f, "ability");
  if (e == "consent") return "consent given";
  if (e == "stop") return "stopped: " + Field(f, "reason");
  // Anything else: its name and figures as they are.
  std::string text = e;
  for (const auto& [name, value] : f.items()) text += " " + name + "=" + Plain(value);
  return text;
}

}  // namespace

void Transcript::Write(const TranscriptEntry& entry) {
  out_ << Line(entry, format_) << '\n';
}

std::string Transcript::Line(const TranscriptEntry& entry, Format format) {
  return format == Format::Json ? JsonLine(entry) : TextLine(entry);
}

std::string Transcript::TextLine(const TranscriptEntry& entry) {
  char at[32];
  std::snprintf(at, sizeof at, "%8.2f s  ", entry.at);
  return at + Describe(entry);
}

std::string Transcript::JsonLine(const TranscriptEntry& entry) {
  Json line = Json::object();
  // Milliseconds are enough, and keep the text short (12.35, not 12.350000000000023).
  line["at"] = std::round(entry.at * 1000.0) / 1000.0;
  line["event"] = entry.event;
  for (const auto& [name, value] : entry.fields.items()) line[name] = value;
  return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace app
