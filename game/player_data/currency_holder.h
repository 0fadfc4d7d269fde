#pragma once
// CurrencyHolder: the wallet section of the save document ("c" coins, "subs" a second counter).
// It sets no bounds: a caller that spends without checking can make the count negative.

#include <cstdint>

#include "engine/core/event.h"
#include "game/player_data/player_data_holder.h"

namespace Velmora::CurrencyHolder {

class CurrencyHolder : public Velmora::Player::PlayerDataHolder {
 public:
  using JsonToken = Velmora::Player::JsonToken;

  /// Coins added by AddCurrencyNoSave since the last AddCurrency.
  std::int32_t UnsavedAmount() const { return unsavedAmount_; }
  void SetUnsavedAmount(std::int32_t value) { unsavedAmount_ = value; }
  std::int32_t Currency() const { return currency_; }
  std::int32_t Subs() const { return subs_; }

  /// Raised with the coin count after every change of the wallet (also after AddSubs).
  engine::Event<std::int32_t> CurrencyChange;

  /// Adds `value` (may be negative), clears UnsavedAmount, saves, then raises CurrencyChange.
  void AddCurrency(std::int32_t value);
  /// Adds `value` to Subs, saves, then raises CurrencyChange with the coin count.
  void AddSubs(std::int32_t value);
  /// Adds `value` to the coins without saving: it reaches the store only with the next saving
  /// change of any section. Raises CurrencyChange.
  void AddCurrencyNoSave(std::int32_t value);

  /// Writes "c", then "subs".
  void SerializeInto(JsonToken& token) override;
  /// Reads "subs", then "c" (both 0 when absent); raises nothing.
  void ApplyData(const JsonToken& token) override;

 private:
  std::int32_t unsavedAmount_ = 0;
  std::int32_t currency_ = 0;
  std::int32_t subs_ = 0;
};

}  // namespace Velmora::CurrencyHolder
