#pragma once
// SocialPlatform: the platform's social service (accounts, achievements). The game only
// initialises it, once per level start.

namespace engine {

class SocialPlatform {
 public:
  virtual ~SocialPlatform() = default;
  /// Starts the service; calling it again is harmless.
  virtual void Initialize() = 0;
};

}  // namespace engine
