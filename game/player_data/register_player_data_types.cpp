#include "game/player_data/register_player_data_types.h"

#include "engine/reflect/type_registry.h"
#include "game/injection/module_names.h"
#include "game/player_data/abilities_holder.h"
#include "game/player_data/currency_holder.h"
#include "game/player_data/i_player_data_holder.h"
#include "game/player_data/json_helper.h"
#include "game/player_data/player.h"
#include "game/player_data/player_data_holder.h"

namespace game {

// The save-data holders are plain objects shared through std::shared_ptr; they are registered so
// that the dependency container and the logs can name them.
void RegisterPlayerDataTypes(engine::TypeRegistry& registry) {
  registry.SetModule(kantrel::modules::kPlayer);
  registry.Class<Velmora::Player::IPlayerDataHolder>("Velmora.Player.IPlayerDataHolder");
  registry.Class<Velmora::Player::PlayerDataHolder>("Velmora.Player.PlayerDataHolder")
      .Base<Velmora::Player::IPlayerDataHolder>();
  registry.Class<Velmora::Player::Player>("Velmora.Player.Player");
  registry.Class<Velmora::Player::JsonHelper>("Velmora.Player.JsonHelper");

  registry.SetModule(kantrel::modules::kCurrencyHolder);
  registry.Class<Velmora::CurrencyHolder::CurrencyHolder>("Velmora.CurrencyHolder.CurrencyHolder")
      .Base<Velmora::Player::PlayerDataHolder>();

  // The abilities holder is the game's own type, in the global namespace.
  registry.SetModule(kantrel::modules::kGame);
  registry.Class<AbilitiesHolder>("AbilitiesHolder").Base<Velmora::Player::PlayerDataHolder>();
}

}  // namespace game
