// Offscreen drawing (EGL, Mesa's software renderer): the renderer's pixels for the test scene,
// and the render command's frames and contact sheet.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stb_image.h>

#include "engine/assets/asset_library.h"
#include "engine/storage/file_key_value_store.h"
#include "engine/ui/screen_size.h"
#include "frontend/frame_builder.h"
#include "frontend/gl_renderer.h"
#include "frontend/offscreen_context.h"
#include "frontend/render_run.h"
#include "game/ui/settings_window.h"
#include "tests/frontend/scene_pixels.h"
#include "tests/support/child_process.h"
#include "tests/support/engine_test.h"

namespace frontend_test {
namespace {

// Gives each test a GL context of 320 x 480 and the scene loaded from its file. The context
// belongs to the fixture, so a renderer that is local to a test body is destroyed while the
// context still exists.
class OffscreenTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    std::string error;
    gl = frontend::OffscreenContext::Create(320, 480, error);
    // Skipping in SetUp also keeps the test body from running, so the tests may use `gl` without
    // checking it.
    if (gl == nullptr) GTEST_SKIP() << "no offscreen OpenGL here: " << error;
    Eng().GetSystem<engine::AssetLibrary>().LoadSceneFile(TestScenePath(), ActiveScene());
  }
  frontend::FontLibrary fonts;
  frontend::SpriteLibrary sprites;
  std::unique_ptr<frontend::OffscreenContext> gl;
};

TEST_F(OffscreenTest, DrawsTheCubeTheLabelTheLineAndTheButton) {
  frontend::FrameBuilder builder(fonts, sprites);
  frontend::GlRenderer renderer(fonts, sprites);
  EXPECT_FALSE(frontend::GlRenderer::RendererName().empty());
  // The size is applied before the frame is stepped so that the frame runs at the size that is
  // then built, drawn and read back.
  engine::ApplyScreenSize(Eng(), 320, 480);
  Frames(1);
  renderer.Draw(builder.Build(Eng(), 320, 480));
  const frontend::PixelImage picture = renderer.ReadPixels(320, 480);
  EXPECT_TRUE(ExpectTestScene(picture));
  EXPECT_EQ(renderer.CachedMeshCount(), 1);

  // An empty frame is only the clear colour: every check of the scene fails on it.
  frontend::FrameData empty;
  // The same renderer draws this frame, so the check also shows that nothing of the earlier
  // picture is left over.
  empty.width = 320;
  empty.height = 480;
  renderer.Draw(empty);
  const frontend::PixelImage blank = renderer.ReadPixels(320, 480);
  EXPECT_EQ(CountPixels(blank, 0, 0, 320, 480, IsRed), 0);
  EXPECT_EQ(CountPixels(blank, 0, 0, 320, 480, IsYellow), 0);
  EXPECT_EQ(CountPixels(blank, 0, 0, 320, 480, IsGreen), 0);
}

TEST_F(OffscreenTest, RenderWritesAFramePerTimeAndAContactSheet) {
  const std::filesystem::path out =
      std::filesystem::path(::testing::TempDir()) / "sightline_render_test";
  // Clears what an earlier run may have left, so the files read below come from this one.
  std::filesystem::remove_all(out);
  frontend::RenderOptions options;
  // Out of order and with a duplicate: the run sorts them and drops the repeat, leaving 0.00 and
  // 0.50.
  options.times = {0.5, 0.0, 0.5};
  options.outDir = out;
  // Differs from the context's 320 x 480, so the pictures must take their size from the options.
  options.width = 240;
  options.height = 360;
  const frontend::RenderResult result = frontend::RenderTimes(Eng(), *gl, fonts, sprites, options);
  ASSERT_EQ(result.frames.size(), 2u);
  EXPECT_EQ(result.frames[0].filename(), "frame_00_t0.00.png");
  EXPECT_EQ(result.frames[1].filename(), "frame_01_t0.50.png");
  // The run stands at the first frame that reached the last time.
  EXPECT_EQ(Eng().GetClock().frameCount, 30);
  for (const auto& file : result.frames) {
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds, so the buffer is w * h * 4 bytes, as the
    // copy below expects.
    unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr) << file;
    EXPECT_EQ(w, 240);
    EXPECT_EQ(h, 360);
    frontend::PixelImage picture(w, h);
    std::copy(pixels, pixels + w * h * 4, picture.Data());
    stbi_image_free(pixels);
    EXPECT_TRUE(ExpectTestScene(picture)) << file;
  }
  int w = 0, h = 0, n = 0;
  ASSERT_NE(stbi_info(result.contactSheet.string().c_str(), &w, &h, &n), 0);
  // Two pictures side by side take 480 pixels; the sheet must be wider still.
  EXPECT_GT(w, 2 * 240);
  std::filesystem::remove_all(out);
}

// The sound of a rendered run: a WAV of the level from its start to the last frame drawn, the
// same bytes for the same seed; with the sound switch off in the data folder's store, silence.
TEST(RenderAudioTest, TheSameRunWritesTheSameWavAndTheSwitchOffWritesSilence) {
  const std::filesystem::path out =
      std::filesystem::path(::testing::TempDir()) / "sightline_render_audio_test";
  std::filesystem::remove_all(out);
  const std::string content = testing_support::SourceDir() + "/content";
  auto render = [&](const std::string& name, const std::vector<std::string>& more) {
    std::vector<std::string> args = {"render",
                                     "--content",
                                     content,
                                     "--level",
                                     "1",
                                     "--at",
                                     "8",
                                     "--size",
                                     "90x160",
                                     "--out",
                                     (out / name).string(),
                                     "--audio",
                                     (out / (name + ".wav")).string()};
    args.insert(args.end(), more.begin(), more.end());
    // Mesa's driver, unloaded at exit, leaves allocations the leak checker cannot name (no
    // suppression can match them); the renderer's own are checked in this process's tests.
    testing_support::ChildSetup setup;
    setup.environment = {"ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"};
    const testing_support::Outcome o = testing_support::Start(SIGHTLINE_PROGRAM, args, setup);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find(name + ".wav"), std::string::npos) << o.out;
    std::ifstream in(out / (name + ".wav"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string first = render("a", {});
  // 8 s of 48 kHz stereo 16-bit samples after the header, and something to hear in them.
  ASSERT_EQ(first.size(), 44u + 8u * 48000u * 4u);
  EXPECT_NE(first.find_first_not_of('\0', 44), std::string::npos);
  EXPECT_EQ(render("b", {}), first);

  const std::filesystem::path data = out / "data";
  {
    engine::FileKeyValueStore store(data);
    store.SetInt(Framework::UI::SettingsWindow::SoundKey, 0);
    ASSERT_TRUE(store.Save());
  }
  const std::string silent = render("c", {"--data-dir", data.string()});
  ASSERT_EQ(silent.size(), first.size());
  EXPECT_EQ(silent.find_first_not_of('\0', 44), std::string::npos);
  std::filesystem::remove_all(out);
}

}  // namespace
}  // namespace frontend_test
