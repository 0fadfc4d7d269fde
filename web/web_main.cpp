// The game's page: loads the saved files, makes the canvas's WebGL 2 context, starts the game and
// runs it on the browser's animation frames. The page's script (page/sightline-page.js) shows
// what fails, and reads the run's recording and what the player sees through the functions
// below.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands/command_line.h"
#include "web/browser_game.h"
#include "web/browser_storage.h"

namespace {

std::unique_ptr<web::BrowserGame> game;
// The frame times file of the last replay.
std::string lastFrameTimes;

EM_JS(void, ShowFailure, (const char* message), {
  if (Module.sightlineFail) Module.sightlineFail(UTF8ToString(message));
});

EM_JS(void, ShowStarted, (), {
  if (Module.sightlineStarted) Module.sightlineStarted();
});

EM_JS(void, ShowFirstFrame, (), {
  if (Module.sightlineFirstFrame) Module.sightlineFirstFrame();
});

// While paused the page shows its last frame and the game does not step (the browser test reads
// a frame's pixels and what it shows at once).
bool paused = false;

void Tick() {
  static bool first = true;
  if (paused) return;
  try {
    game->Frame(emscripten_get_now() / 1000.0);
    if (first) ShowFirstFrame();
    first = false;
  } catch (const std::exception& e) {
    emscripten_cancel_main_loop();
    ShowFailure((std::string("The game stopped: ") + e.what()).c_str());
  }
}

// The page's address ending in "?antialias=1" asks for a multisampled canvas (smooth edges, at
// about the cost of drawing every pixel several times).
// clang-format off
EM_JS(int, AsksForAntialias, (), {
  return new URLSearchParams(location.search).get("antialias") === "1" ? 1 : 0;
});
// clang-format on

bool MakeContext() {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.depth = EM_TRUE;
  attributes.alpha = EM_FALSE;
  attributes.antialias = AsksForAntialias() != 0 ? EM_TRUE : EM_FALSE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context(web::BrowserGame::kCanvas, &attributes);
  if (context <= 0) return false;
  return emscripten_webgl_make_context_current(context) == EMSCRIPTEN_RESULT_SUCCESS;
}

// A page that is hidden may be ended without another frame (a phone switching apps): what the
// game wrote goes to storage now.
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  if (game && event->hidden) game->FlushNow();
  return EM_FALSE;
}

void Start() {
  if (!MakeContext()) {
    ShowFailure("This browser cannot draw the game: it has no WebGL 2.");
    return;
  }
  try {
    game = std::make_unique<web::BrowserGame>(1);
  } catch (const std::exception& e) {
    ShowFailure((std::string("The game cannot start: ") + e.what()).c_str());
    return;
  }
  ShowStarted();
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
  emscripten_set_main_loop(Tick, 0, 0);
}

char* Copy(const std::string& text) {
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

}  // namespace

extern "C" {

/// The run's recording, transcript and the player's view (JSON) so far; the caller frees the
/// text with sightline_free. Empty before the game has started.
EMSCRIPTEN_KEEPALIVE char* sightline_recording() {
  return Copy(game ? game->Recording() : "");
}
EMSCRIPTEN_KEEPALIVE char* sightline_transcript() {
  return Copy(game ? game->TranscriptText() : "");
}
EMSCRIPTEN_KEEPALIVE char* sightline_state() {
  return Copy(game ? game->View() : "{}");
}
EMSCRIPTEN_KEEPALIVE char* sightline_store() {
  return Copy(game ? game->StoreText() : "");
}
EMSCRIPTEN_KEEPALIVE void sightline_end_recording() {
  if (game) game->EndRecording();
}
EMSCRIPTEN_KEEPALIVE void sightline_pause(int pause) {
  paused = pause != 0;
}
EMSCRIPTEN_KEEPALIVE void sightline_free(char* text) {
  std::free(text);
}

/// Replays `recording` headless as `sightline run --replay` does, in a data folder of its own
/// in memory; returns its transcript, or its error output after a line "error". Only in an
/// instance started with "--no-game" (see main). sightline_replay_frame_times then gives the
/// replay's frame times as `--frame-times` writes them.
EMSCRIPTEN_KEEPALIVE char* sightline_replay(const char* recording) {
  static int replays = 0;
  const std::string folder = "/tmp/replay-" + std::to_string(++replays);
  const std::string recordingFile = folder + ".recording";
  const std::string transcriptFile = folder + ".transcript";
  lastFrameTimes = folder + ".frames";
  {
    std::ofstream out(recordingFile, std::ios::binary);
    out << recording;
  }
  std::vector<std::string> args = {"sightline",    "run",          "--content",     "/content",
                                   "--replay",     recordingFile,  "--data-dir",    folder,
                                   "--transcript", transcriptFile, "--frame-times", lastFrameTimes};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  std::ostringstream out, err;
  const int status = app::RunCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
  std::ifstream in(transcriptFile, std::ios::binary);
  std::ostringstream transcript;
  transcript << in.rdbuf();
  if (status != 0) return Copy("error " + std::to_string(status) + "\n" + err.str());
  return Copy(transcript.str());
}

EMSCRIPTEN_KEEPALIVE char* sightline_replay_frame_times() {
  std::ifstream in(lastFrameTimes, std::ios::binary);
  std::ostringstream times;
  times << in.rdbuf();
  return Copy(times.str());
}
}

// With the argument "--no-game" the instance only serves replays (sightline_replay): a replay
// installs services and engines of its own, which must not meet a game that is playing, so the
// page runs it in an instance of its own.
int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--no-game") == 0) return 0;
  web::BrowserStorage::Load(Start);
  return 0;
}
