#pragma once
// ALevel: the component at the root of every level template. The level loader spawns a copy of
// the template and calls OnLevelLoaded on the copy with the template's name.

#include <string>

#include "engine/core/component.h"
#include "game/level_flow/level_type.h"
#include "game/level_flow/register_leveling_types.h"

namespace Velmora::Leveling {

class ALevel : public engine::Behaviour {
 public:
  /// The level's name as authored on the template (field "Name"); only derived classes change it.
  const std::string& Name() const { return name_; }
  /// Whether the level is a regular or a boss level.
  virtual Leveling::LevelType LevelType() const = 0;
  /// Called once on a freshly spawned copy, with the name of the template it was copied from.
  virtual void OnLevelLoaded(const std::string& templateName) = 0;

 protected:
  void SetLevelName(std::string name) { name_ = std::move(name); }

 private:
  friend void game::RegisterLevelingTypes(engine::TypeRegistry& registry);
  std::string name_;
};

}  // namespace Velmora::Leveling
