#pragma once
// FrameCapture: an engine system that builds the frame's FrameData in the engine's Draw phase,
// after LateUpdate and the layout pass and before the routines that wait for the end of the
// frame and the deferred destroys, which is where a frame is drawn.

#include "engine/runtime/engine.h"
#include "frontend/frame_builder.h"

namespace frontend {

class FrameCapture : public engine::EngineSystem {
 public:
  explicit FrameCapture(engine::Engine& engine) : engine_(engine) {}

  /// Builds frames with `builder` on a screen of `width` x `height` from the next Draw phase on.
  void Arm(FrameBuilder& builder, int width, int height, FrameOptions options = {}) {
    builder_ = &builder;
    width_ = width;
    height_ = height;
    options_ = options;
  }
  void Disarm() { builder_ = nullptr; }

  void RunPhase(engine::Phase phase) override {
    if (phase == engine::Phase::Draw && builder_ != nullptr)
      frame_ = builder_->Build(engine_, width_, height_, options_);
  }

  /// The frame built in the latest Draw phase.
  const FrameData& Frame() const { return frame_; }
  /// The same, for what is laid over a frame after it was built (feedback on the screen).
  FrameData& Frame() { return frame_; }

 private:
  engine::Engine& engine_;
  FrameBuilder* builder_ = nullptr;
  int width_ = 0, height_ = 0;
  FrameOptions options_;
  FrameData frame_;
};

}  // namespace frontend
