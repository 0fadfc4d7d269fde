/*
 * Describes the level flow's types to the type registry in one pass. Plain objects go in as
 * classes, the level result as a record with value ranges, and scene scripts as components with
 * their authored fields, callable methods and injection functions. The module set last applies to
 * the registrations after it, so the pass runs in two blocks, framework types first and the game's
 * own scripts second.
 */
#include "game/level_flow/register_level_flow_types.h"

#include "engine/reflect/type_registry.h"
#include "game/injection/module_names.h"
#include "game/level_flow/game_level.h"
#include "game/level_flow/game_loader.h"
#include "game/level_flow/generic_game_loader.h"
#include "game/level_flow/i_level_end_handler.h"
#include "game/level_flow/i_level_start_handler.h"
#include "game/level_flow/i_level_tutor_complete_handler.h"
#include "game/level_flow/level_completion_handler.h"
#include "game/level_flow/level_loader.h"
#include "game/level_flow/lobby.h"
#include "game/level_flow/tap_to_start_level.h"

namespace game {

void RegisterLevelFlowTypes(engine::TypeRegistry& registry) {
  registry.SetModule(kantrel::modules::kLeveling);
  registry.Class<LevelCompletionHandler>("LevelCompletionHandler");
  using Result = LevelCompletionHandler::LevelFinishResult;
  // Each range rule applies to the field named just before it, so a new field must not be put
  // between a field and its rule. Progress is a fraction: 0.5 means half the level, not 50.
  registry.Record<Result>("LevelCompletionHandler.LevelFinishResult")
      .Field("Win", &Result::Win)
      .Field("BaseReward", &Result::BaseReward)
      .NonNegative()
      .Field("Multiplier", &Result::Multiplier)
      .NonNegative()
      .Field("Progress", &Result::Progress)
      .Percent();
  registry.Class<GameLoopHandlers::ILevelStartHandler>("GameLoopHandlers.ILevelStartHandler");
  registry.Class<GameLoopHandlers::ILevelTutorCompleteHandler>(
      "GameLoopHandlers.ILevelTutorCompleteHandler");
  registry.Class<GameLoopHandlers::ILevelEndHandler>("GameLoopHandlers.ILevelEndHandler");
  // The framework's loop base and level loader, made for the game's level type. The hook lists
  // are filled by the composition root in code, not authored.
  using BaseLoader = Velmora::Leveling::GameLoader<GameLevel>;
  registry.Class<Velmora::Leveling::LevelLoader<GameLevel>>(
      "Velmora.Leveling.LevelLoader<GameLevel>");
  registry.Component<BaseLoader>("Velmora.Leveling.GameLoader<GameLevel>")
      .Base<engine::Behaviour>()
      .Inject(&BaseLoader::Inject);

  // The lobby, the level starter and the game's level type are the game's own scripts.
  registry.SetModule(kantrel::modules::kGame);
  // Only the authored reference is a field; the scenario being listened to and the end event are
  // runtime state, set up in Awake and by subscribers.
  registry.Component<Lobby>("Lobby")
      .Base<engine::Behaviour>()
      .Field("lobbyScenario", &Lobby::lobbyScenario)
      .Method("PlayScenario", &Lobby::PlayScenario);
  registry.Class<TapToStartLevel>("TapToStartLevel")
      .Base<GameLoopHandlers::ILevelTutorCompleteHandler>();
  // The authored Name comes from the ALevel base, which RegisterLevelingTypes describes.
  registry.Component<GameLevel>("GameLevel")
      .Base<Velmora::Leveling::ALevel>()
      .Field("startTrigger", &GameLevel::startTrigger)
      .Field("gameLevelType", &GameLevel::gameLevelType)
      .Method("RunLevel", &GameLevel::RunLevel);
  registry.Component<GameLoader>("GameLoader")
      .Base<Velmora::Leveling::GameLoader<GameLevel>>()
      .Inject(&GameLoader::Inject);
}

}  // namespace game
