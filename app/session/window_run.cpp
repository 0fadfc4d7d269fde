#include "app/session/window_run.h"

#include "app/session/scene_load_counter.h"
#include "engine/services/services.h"
#include "engine/storage/file_key_value_store.h"
#include "engine/storage/memory_key_value_store.h"

namespace app {

engine::StoreValues WindowRun::InstalledStoreValues() {
  engine::KeyValueStore& store = engine::Services::Store();
  if (const auto* file = dynamic_cast<const engine::FileKeyValueStore*>(&store))
    return file->Values();
  if (const auto* memory = dynamic_cast<const engine::MemoryKeyValueStore*>(&store))
    return memory->Values();
  return {};
}

RecordingHeader WindowRun::Header(const Settings& settings) {
  RecordingHeader header;
  header.seed = settings.seed;
  // Nobody plays for the player: the bot's settings stay at their defaults, and the player's
  // answer to the consent window is in the taps.
  header.skill = 1.0;
  header.consent = false;
  header.autoplay = false;
  header.levels = 0;
  // A window's level may last as long as the player likes; the replay must not stop it early.
  header.levelTimeLimit = 1e6;
  header.content = settings.content;
  header.store = settings.store;
  header.screen = settings.screen;
  return header;
}

WindowRun::WindowRun(engine::Engine& engine, Settings settings)
    : engine_(engine), settings_(std::move(settings)) {
  const RecordingHeader header = Header(settings_);
  if (settings_.record != nullptr) {
    writer_ = std::make_unique<RecordingWriter>(*settings_.record);
    writer_->Begin(header);
    settings_.record->flush();
  }
  if (settings_.transcript) {
    observer_ = std::make_unique<RunObserver>(settings_.transcript);
    observer_->SetFeedbackSink(settings_.feedback);
    // The same "run" entry as a replay of the recording reports.
    observer_->Note("run", {{"seed", header.seed},
                            {"skill", header.skill},
                            {"consent", header.consent ? "yes" : "no"},
                            {"autoplay", header.autoplay},
                            {"levels", header.levels}});
    observer_->AfterFrame(engine_, SceneLoads());
  }
}

WindowRun::~WindowRun() = default;

int WindowRun::SceneLoads() const {
  return engine_.GetSystem<SceneLoadCounter>().Loads();
}

void WindowRun::BeforeStep(float dt, const std::vector<engine::Vec2>& taps,
                           const engine::ScreenSize& screen) {
  if (writer_ == nullptr || quit_) return;
  writer_->Screen(screen);
  writer_->Frame(dt);
  for (const engine::Vec2& tap : taps) writer_->Tap(tap);
}

void WindowRun::AfterStep() {
  if (quit_) return;
  if (observer_) observer_->AfterFrame(engine_, SceneLoads());
  // What the stream holds reaches the file every frame (the writer keeps only the current run
  // of equal steps back).
  if (settings_.record != nullptr) settings_.record->flush();
}

void WindowRun::Quit() {
  if (quit_) return;
  quit_ = true;
  if (observer_)
    observer_->Note("stop", {{"reason", kQuitReason}, {"level_ends", observer_->LevelEnds()}});
  if (writer_) writer_->End(kQuitReason);
}

}  // namespace app
