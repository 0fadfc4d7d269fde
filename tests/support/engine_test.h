#pragma once
// EngineTest: the fixture of most tests. It registers every type once per process, runs a fresh
// engine with an empty scene for each test, and captures the log.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/runtime/engine.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest();
  ~EngineTest() override;

  engine::Engine& Eng() { return *engine_; }
  engine::Scene& ActiveScene() { return engine_->GetActiveScene(); }
  engine::SceneObject& Create(const std::string& name) { return engine_->CreateObject(name); }
  /// Runs frames of 1/60 s.
  void Frames(int count) { engine_->StepFrames(count, kFrame); }
  void Seconds(double seconds) { engine_->StepSeconds(seconds, kFrame); }
  /// Texts of logged errors / warnings, in order.
  std::vector<std::string> Errors() const { return log_.Texts(engine::LogLevel::Error); }
  std::vector<std::string> Warnings() const { return log_.Texts(engine::LogLevel::Warning); }

  static constexpr float kFrame = 1.0f / 60.0f;
  engine::CapturingLogSink log_;
  std::unique_ptr<engine::Engine> engine_;
};

/// The repository's root folder (for content files).
std::string SourceDir();

}  // namespace testing_support
