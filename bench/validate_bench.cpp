// `sightline validate`: the whole command (layer settings, the walk of the folder, every file
// parsed, built and checked, the report) on the project's content, on the test content under
// tests/, and on generated levels of realistic size, so that the goal of well under 100 ms for a
// game's content can be watched as content grows. The last benchmark runs the executable itself,
// start-up and type registration included.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/commands/command_line.h"

extern char** environ;

namespace {

// Output that is formatted and thrown away.
class NullBuffer final : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

int Validate(const std::vector<std::string>& args) {
  static NullBuffer buffer;
  static std::ostream sink(&buffer);
  std::vector<const char*> argv = {"sightline"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  return app::RunCommandLine(static_cast<int>(argv.size()), argv.data(), sink, sink);
}

const std::filesystem::path kSource = SIGHTLINE_SOURCE_DIR;

void BM_ValidateProjectContent(benchmark::State& state) {
  const std::string content = (kSource / "content").string();
  for (auto _ : state) benchmark::DoNotOptimize(Validate({"validate", "--content", content}));
}
BENCHMARK(BM_ValidateProjectContent)->Unit(benchmark::kMillisecond);

// The scenes and templates of the tests. Their test-only component types are not registered in
// this program, so those components are reported instead of built: a lower bound for these files.
void BM_ValidateTestContent(benchmark::State& state) {
  const std::string content = (kSource / "content").string();
  const std::string tests = (kSource / "tests").string();
  for (auto _ : state)
    benchmark::DoNotOptimize(Validate({"validate", "--content", content, tests}));
}
BENCHMARK(BM_ValidateTestContent)->Unit(benchmark::kMillisecond);

// A generated content folder: `levels` scene files of 360 objects each (a spline with its points
// and triggers, a follower, a button with authored callbacks, images, a placed template), sharing
// one enemy template.
class GeneratedContent {
 public:
  explicit GeneratedContent(int levels)
      : root_(std::filesystem::temp_directory_path() /
              ("sightline-validate-bench-" + std::to_string(::getpid()) + "-" +
               std::to_string(levels))) {
    std::filesystem::create_directories(root_ / "settings");
    std::filesystem::create_directories(root_ / "templates");
    std::filesystem::create_directories(root_ / "levels");
    std::ofstream(root_ / "settings" / "physics_layers.json")
        << R"({"layers": {"0": "Default", "8": "EnemyMesh", "9": "Player"}})";
    std::ofstream(root_ / "templates" / "enemy.json")
        << R"({"object": {"name": "Enemy", "layer": "EnemyMesh", "components": [
             {"type": "Engine.CapsuleCollider", "fields": {"radius": 0.4, "height": 1.8}},
             {"type": "Engine.Rigidbody", "fields": {"isKinematic": true}}],
             "children": [{"name": "Head", "transform": {"position": [0, 1.6, 0]},
               "components": [{"type": "Engine.SphereCollider", "fields": {"radius": 0.2}}]}]}})";
    for (int level = 0; level < levels; ++level)
      std::ofstream(root_ / "levels" / ("level" + std::to_string(level) + ".json")) << Level();
  }
  ~GeneratedContent() { std::filesystem::remove_all(root_); }
  std::string Root() const { return root_.string(); }

 private:
  static std::string Level() {
    std::string text = R"({"name": "Level", "objects": [)";
    for (int i = 0; i < 60; ++i) {
      const std::string n = std::to_string(i);
      if (i > 0) text += ",";
      text += R"({"name": "Path )" + n + R"(", "id": "path)" + n + R"(", "components": [
          {"type": "Engine.Spline", "id": "spline)" +
              n + R"(", "fields": {
            "points": [[0, 0, 0], [0, 0, 5], [3, 0, 9], [6, 0, 12]], "samplesPerSegment": 16,
            "triggers": [{"name": "slow", "percent": 0.5, "onCross": [
              {"target": {"ref": "go)" +
              n + R"("}, "method": "SetActive", "arg": true}]}]}},
          {"type": "Engine.SplineFollower", "fields": {"spline": {"ref": "spline)" +
              n +
              R"("}, "followSpeed": 2, "startPercent": 0.1}}]},
        {"name": "Go )" +
              n + R"(", "id": "go)" + n + R"(", "rect": true, "components": [
          {"type": "Engine.UI.Image", "fields": {"color": "#FF8800", "fillAmount": 0.5}},
          {"type": "Engine.UI.Button", "id": "button)" +
              n + R"(", "fields": {"onClick": [
            {"target": {"ref": "button)" +
              n + R"("}, "method": "SetInteractable", "arg": false},
            {"target": {"ref": "path)" +
              n + R"("}, "method": "SetActive", "arg": false}]}}]},
        {"template": "../templates/enemy.json", "name": "Enemy )" +
              n + R"(", "transform": {"position": [1, 0, )" + n + R"(]}},
        {"name": "Prop )" +
              n + R"(", "transform": {"position": [2, 0, 1], "rotation": [0, 90, 0]},
          "components": [{"type": "Engine.BoxCollider", "fields": {"size": [1, 1, 1]}}],
          "children": [{"name": "Light"}]})";
    }
    return text + "]}";
  }

  std::filesystem::path root_;
};

void BM_ValidateGeneratedLevels(benchmark::State& state) {
  const GeneratedContent content(static_cast<int>(state.range(0)));
  if (Validate({"validate", "--content", content.Root()}) != 0)
    state.SkipWithError("the generated content is not clean");
  for (auto _ : state)
    benchmark::DoNotOptimize(Validate({"validate", "--content", content.Root()}));
  state.counters["objects"] = static_cast<double>(state.range(0) * 360);
}
BENCHMARK(BM_ValidateGeneratedLevels)->Arg(1)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond);

// The executable itself on the project's content, as a designer runs it: process start, type
// registration, validation and exit.
void BM_ValidateExecutable(benchmark::State& state) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::string program = (self.parent_path().parent_path() / "sightline").string();
  const std::string content = (kSource / "content").string();
  const std::string tests = (kSource / "tests").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = {program, "validate", "--content", content};
  if (state.range(0) != 0) args.push_back(tests);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot start the sightline executable");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
  }
  posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(BM_ValidateExecutable)
    ->ArgName("withTests")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
