#pragma once
// BrowserSound: the game's sound on a web page, the desktop's own: GameSound's mixer played by
// the desktop's AudioOutput through emscripten's OpenAL over WebAudio. A browser starts a page's
// audio only after a gesture of the player's: until then the audio context stands still, the
// device takes no buffers and the mixer waits, so nothing is mixed away unheard; the first tap
// (the consent window's) starts it. A page without WebAudio plays silently after one notice.

#include <nlohmann/json.hpp>

#include <iosfwd>
#include <memory>
#include <string>

#include "app/feedback/game_sound.h"
#include "frontend/audio_output.h"

namespace web {

class BrowserSound {
 public:
  /// Loads the content's sound and opens the page's audio; a failure is said once on `log`.
  BrowserSound(const std::string& contentRoot, std::ostream& log);
  ~BrowserSound();
  BrowserSound(const BrowserSound&) = delete;
  BrowserSound& operator=(const BrowserSound&) = delete;

  /// Plays what a run's transcript entry calls for.
  void OnEntry(const app::TranscriptEntry& entry);
  /// After a frame's step: follows the settings' switch and volumes and refills the device.
  void AfterStep();

  /// {"state": the audio context's state ("suspended", "running", ...; "none" without one),
  /// "frames"/"audibleFrames": what has gone to the device, "muted"; the last three only while
  /// there is sound}.
  nlohmann::json State() const;

 private:
  std::unique_ptr<app::GameSound> sound_;
  std::unique_ptr<frontend::AudioOutput> speakers_;
};

}  // namespace web
