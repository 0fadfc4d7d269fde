#pragma once
// OfflineSocialPlatform: the default social platform where there is none (desktop, headless):
// initialising does nothing but count the calls.

#include "engine/services/social_platform.h"

namespace engine {

class OfflineSocialPlatform final : public SocialPlatform {
 public:
  void Initialize() override { ++initializeCount_; }
  /// Number of Initialize() calls.
  int InitializeCount() const { return initializeCount_; }

 private:
  int initializeCount_ = 0;
};

}  // namespace engine
