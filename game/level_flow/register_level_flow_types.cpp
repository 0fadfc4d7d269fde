#include "game/level_flow/register_level_flow_types.h"

#include "engine/reflect/type_registry.h"
#include "game/injection/module_names.h"
#include "game/level_flow/i_level_end_handler.h"
#include "game/level_flow/i_level_start_handler.h"
#include "game/level_flow/i_level_tutor_complete_handler.h"
#include "game/level_flow/level_completion_handler.h"

namespace game {

void RegisterLevelFlowTypes(engine::TypeRegistry& registry) {
  registry.SetModule(kantrel::modules::kLeveling);
  registry.Class<LevelCompletionHandler>("LevelCompletionHandler");
  using Result = LevelCompletionHandler::LevelFinishResult;
  registry.Record<Result>("LevelCompletionHandler.LevelFinishResult")
      .Field("Win", &Result::Win)
      .Field("BaseReward", &Result::BaseReward)
      .Field("Multiplier", &Result::Multiplier)
      .Field("Progress", &Result::Progress);
  registry.Class<GameLoopHandlers::ILevelStartHandler>("GameLoopHandlers.ILevelStartHandler");
  registry.Class<GameLoopHandlers::ILevelTutorCompleteHandler>(
      "GameLoopHandlers.ILevelTutorCompleteHandler");
  registry.Class<GameLoopHandlers::ILevelEndHandler>("GameLoopHandlers.ILevelEndHandler");
}

}  // namespace game
