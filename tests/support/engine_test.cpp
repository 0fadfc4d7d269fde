/*
 * Registers the types before building each test's engine, and lets the SIGHTLINE_SOURCE_DIR
 * environment variable override the source folder compiled in.
 */
#include "tests/support/engine_test.h"

#include <cstdlib>

#include "app/validation/register_all_types.h"

namespace testing_support {

EngineTest::EngineTest() {
  app::RegisterAllTypes();
  engine_ = std::make_unique<engine::Engine>();
}

EngineTest::~EngineTest() {
  engine_.reset();
}

std::string SourceDir() {
  if (const char* dir = std::getenv("SIGHTLINE_SOURCE_DIR")) return dir;
  return SIGHTLINE_SOURCE_DIR;
}

}  // namespace testing_support
