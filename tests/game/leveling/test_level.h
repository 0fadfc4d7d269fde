#pragma once
// TestLevel: the smallest concrete level for catalogue tests, with an authored type. It records
// the template names OnLevelLoaded is given. Registered once as "Tests.Leveling.TestLevel".

#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "game/level_flow/a_level.h"

namespace leveling_test {

class TestLevel : public Velmora::Leveling::ALevel {
 public:
  Velmora::Leveling::LevelType levelType = Velmora::Leveling::LevelType::Regular;

  Velmora::Leveling::LevelType LevelType() const override { return levelType; }
  void OnLevelLoaded(const std::string& templateName) override { loaded.push_back(templateName); }
  void Rename(std::string name) { SetLevelName(std::move(name)); }

  std::vector<std::string> loaded;
};

/// Registers TestLevel with the global registry (once per process).
void RegisterTestLevel();

/// A detached object carrying a TestLevel, as a level template is.
std::unique_ptr<engine::SceneObject> MakeLevelTemplate(
    const std::string& name,
    Velmora::Leveling::LevelType type = Velmora::Leveling::LevelType::Regular);

}  // namespace leveling_test
