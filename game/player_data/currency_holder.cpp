/*
 * Does the wallet's arithmetic and moves its two counters to and from the save document. Listeners
 * are told last, after the new amount is set and any save has been requested.
 */
#include "game/player_data/currency_holder.h"

#include "game/player_data/json_helper.h"
#include "game/player_data/wrapping_add.h"

namespace Velmora::CurrencyHolder {

using Velmora::Player::JsonHelper;
using Velmora::Player::WrappingAdd;

void CurrencyHolder::AddCurrency(std::int32_t value) {
  // The coins already include the unsaved ones, so clearing loses nothing: 100 coins plus 8
  // unsaved make 108, and AddCurrency(10) then saves 118.
  unsavedAmount_ = 0;
  currency_ = WrappingAdd(currency_, value);
  FireValueChangeEvent();
  CurrencyChange.Raise(currency_);
}

void CurrencyHolder::AddSubs(std::int32_t value) {
  subs_ = WrappingAdd(subs_, value);
  FireValueChangeEvent();
  CurrencyChange.Raise(currency_);
}

void CurrencyHolder::AddCurrencyNoSave(std::int32_t value) {
  unsavedAmount_ = WrappingAdd(unsavedAmount_, value);
  currency_ = WrappingAdd(currency_, value);
  CurrencyChange.Raise(currency_);
}

void CurrencyHolder::SerializeInto(JsonToken& token) {
  token["c"] = currency_;
  token["subs"] = subs_;
}

void CurrencyHolder::ApplyData(const JsonToken& token) {
  subs_ = JsonHelper::TryParse<std::int32_t>(&token, "subs", 0);
  currency_ = JsonHelper::TryParse<std::int32_t>(&token, "c", 0);
}

}  // namespace Velmora::CurrencyHolder
