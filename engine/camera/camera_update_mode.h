#pragma once

namespace engine {

/// Whether a camera-rig component updates itself after every frame update or only when its
/// owner calls its update.
enum class CameraUpdateMode { Manual = 0, LateUpdate = 1 };

}  // namespace engine
