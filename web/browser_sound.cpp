#include "web/browser_sound.h"

#include <emscripten.h>

#include <cstdlib>
#include <ostream>

namespace web {
namespace {

// Resumes the page's audio contexts at the player's first gestures. Emscripten's OpenAL listens
// once for a touchstart, which a mobile browser does not count as a gesture that may start
// audio; the end of a touch, a pointer's release, a click and a key press do count. The listeners
// stay until the audio runs.
// clang-format off
EM_JS(void, ResumeAudioAtGestures, (), {
  const events = [ 'touchend', 'pointerup', 'mousedown', 'click', 'keydown' ];
  const resume = function() {
    let waiting = false;
    for (const id in AL.contexts) {
      const context = AL.contexts[id] && AL.contexts[id].audioCtx;
      if (!context || context.state == 'running' || context.state == 'closed') continue;
      waiting = true;
      context.resume().catch(function(){});
    }
    if (!waiting) events.forEach(function(e) { document.removeEventListener(e, resume, true); });
  };
  events.forEach(function(e) { document.addEventListener(e, resume, true); });
});
// clang-format on

EM_JS(char*, AudioContextState, (), {
  const context = AL.currentCtx && AL.currentCtx.audioCtx;
  const text = context ? context.state : 'none';
  const size = lengthBytesUTF8(text) + 1;
  const out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});

}  // namespace

BrowserSound::BrowserSound(const std::string& contentRoot, std::ostream& log)
    : sound_(std::make_unique<app::GameSound>(contentRoot)) {
  std::string error;
  speakers_ = frontend::AudioOutput::Open(sound_->Mixer(), error);
  if (speakers_ == nullptr) {
    log << "no sound: " << error << "; playing silently\n";
    sound_.reset();
    return;
  }
  ResumeAudioAtGestures();
}

BrowserSound::~BrowserSound() = default;

void BrowserSound::OnEntry(const app::TranscriptEntry& entry) {
  if (sound_ != nullptr) sound_->OnEntry(entry);
}

void BrowserSound::AfterStep() {
  if (speakers_ == nullptr) return;
  sound_->FollowSwitch();
  speakers_->Pump();
}

nlohmann::json BrowserSound::State() const {
  char* state = AudioContextState();
  nlohmann::json json = {{"state", state}};
  std::free(state);
  if (speakers_ != nullptr) {
    json["frames"] = speakers_->SentSoFar().frames;
    json["audibleFrames"] = speakers_->SentSoFar().audibleFrames;
    json["muted"] = sound_->Mixer().Muted();
  }
  return json;
}

}  // namespace web
