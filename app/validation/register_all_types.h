#pragma once
// Registers every engine and game type once per process; later calls do nothing.

namespace app {
void RegisterAllTypes();
}
