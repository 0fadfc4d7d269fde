/*
 * Lets every fixture constructor request type registration while the shared registration runs just
 * once.
 */
#include "tests/game/enemies/enemies_test_support.h"

#include <mutex>

#include "tests/support/probe.h"

namespace enemies_test {

void RegisterTestTypes() {
  static std::once_flag once;
  std::call_once(once, [] { testing_support::RegisterTestTypes(); });
}

}  // namespace enemies_test
