#include "game/level_flow/register_leveling_types.h"

#include "engine/reflect/type_registry.h"
#include "game/injection/module_names.h"
#include "game/level_flow/a_level.h"
#include "game/level_flow/biome.h"
#include "game/level_flow/level_type.h"
#include "game/level_flow/levels.h"
#include "game/level_flow/progress_holder.h"
#include "game/player_data/player_data_holder.h"

namespace game {

// The level catalogue is authored content: Levels and Biome are data assets (components on the
// roots of authored objects, usually template files), and a level template is the ALevel on its
// template's root.
void RegisterLevelingTypes(engine::TypeRegistry& registry) {
  using namespace Velmora::Leveling;
  registry.SetModule(kantrel::modules::kLeveling);
  registry.Enum<LevelType>("Velmora.Leveling.LevelType",
                           {{"Regular", static_cast<int>(LevelType::Regular)},
                            {"Boss", static_cast<int>(LevelType::Boss)}});
  registry.Component<ALevel>("Velmora.Leveling.ALevel")
      .Base<engine::Behaviour>()
      .Field("Name", &ALevel::name_);
  registry.Component<Biome>("Velmora.Leveling.Biome")
      .Base<engine::Component>()
      .Field("icon", &Biome::icon)
      .Field("levels", &Biome::levels);
  registry.Component<Levels>("Velmora.Leveling.Levels")
      .Base<engine::Component>()
      .Field("biomes", &Levels::biomes);
  registry.Class<ProgressHolder>("Velmora.Leveling.ProgressHolder")
      .Base<Velmora::Player::PlayerDataHolder>();
}

}  // namespace game
