#pragma once

#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

/// One member of a camera target group: a transform (may be none), how much it counts, and the
/// radius around it that framing keeps in view.
struct CameraTarget {
  Ref<Transform> target;
  float weight = 1.0f;
  float radius = 0.0f;
};

}  // namespace engine
