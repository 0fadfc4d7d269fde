#include "app/recording/recording.h"

namespace app {

std::int64_t Recording::FrameCount() const {
  std::int64_t count = 0;
  for (const RecordedFrames& run : frames) count += run.count;
  return count;
}

}  // namespace app
