#pragma once
// IPlayerDataHolder: one section of the save document. Each section reads its own keys from the
// shared document and writes them back into it; all sections share one JSON object, so their
// keys must be distinct.

#include "engine/core/event.h"
#include "game/player_data/json_helper.h"

namespace Velmora::Player {

class IPlayerDataHolder {
 public:
  virtual ~IPlayerDataHolder() = default;

  /// Raised after the section's data changed; Player saves the whole document then.
  virtual engine::Event<>& ValueChanged() = 0;
  /// Adds the section's keys to `token`, a JSON object.
  virtual void SerializeInto(JsonToken& token) = 0;
  /// Reads the section's keys from `token` with the tolerant readers of JsonHelper.
  virtual void ApplyData(const JsonToken& token) = 0;
};

}  // namespace Velmora::Player
