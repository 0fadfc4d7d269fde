// The validate command's engine: every error of every file, with file and path.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/commands/validate_command.h"
#include "app/validation/content_validation.h"
#include "app/validation/register_all_types.h"

namespace {

// Checks content discovery and validation against a temporary folder filled by the test. The
// fixture registers the component types and makes the folder before the test body, and its
// destructor deletes it. The process id in the folder's name keeps test processes running at once
// apart.
class ContentValidationTest : public testing::Test {
 protected:
  ContentValidationTest()
      : dir_(std::filesystem::temp_directory_path() /
             ("sightline_validate_" + std::to_string(::getpid()))) {
    app::RegisterAllTypes();
    std::filesystem::create_directories(dir_ / "nested");
  }
  ~ContentValidationTest() override { std::filesystem::remove_all(dir_); }
  // The temporary stream closes at the end of the statement, so the text is on disk before a scan.
  // It creates no folders: `name` may only lead into "nested", made by the constructor.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
  }
  std::filesystem::path dir_;
};

TEST_F(ContentValidationTest, FindsSceneAndTemplateFilesAndReportsTheirErrors) {
  Write("good.json", R"({"objects": [{"name": "a"}]})");
  Write("nested/bad.json", R"({"object": {"components": [{"type": "No.Such"}]}})");
  Write("settings.json", R"({"layers": ["Default"]})");  // not content: skipped
  const auto files = app::FindContentFiles(dir_);
  ASSERT_EQ(files.size(), 2u);

  app::ValidationReport report;
  app::ValidateContent(files, report);
  ASSERT_EQ(report.errors.size(), 1u);
  EXPECT_EQ(report.errors[0].path, "/object/components/0/type");
  // rfind from position 0 can match only at the start, so the message may go on after this text.
  EXPECT_EQ(report.errors[0].message.rfind("unknown component type 'No.Such'", 0), 0u)
      << report.errors[0].message;
}

// The project's own content is checked by demo_content_test.cpp.

}  // namespace
