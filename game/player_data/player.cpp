#include "game/player_data/player.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/services/services.h"
#include "engine/storage/json_text.h"
#include "engine/storage/key_value_store.h"

namespace Velmora::Player {
namespace {

// What the store holds under a key: nothing, an integer or a text.
struct StoredValue {
  bool present = false;
  bool isInt = false;
  int intValue = 0;
  std::string text;

  bool operator==(const StoredValue&) const = default;
};

StoredValue ReadStored(const engine::KeyValueStore& store, const std::string& key) {
  StoredValue value;
  value.present = store.HasKey(key);
  if (!value.present) return value;
  // GetInt gives its fallback for a text, so two fallbacks tell the kinds apart.
  if (store.GetInt(key, 0) == store.GetInt(key, 1)) {
    value.isInt = true;
    value.intValue = store.GetInt(key, 0);
  } else {
    value.text = store.GetString(key);
  }
  return value;
}

void WriteStored(engine::KeyValueStore& store, const std::string& key, const StoredValue& value) {
  if (value.isInt)
    store.SetInt(key, value.intValue);
  else
    store.SetString(key, value.text);
}

std::string KindOf(const JsonToken& token) {
  switch (token.type()) {
    case nlohmann::ordered_json::value_t::array:
      return "an array";
    case nlohmann::ordered_json::value_t::string:
      return "a text";
    case nlohmann::ordered_json::value_t::boolean:
      return "a flag";
    case nlohmann::ordered_json::value_t::null:
      return "null";
    default:
      return "a number";
  }
}

// Copies the unreadable value to the first free set-aside key, unless an earlier load of the
// same value already did (every scene load reads the document again until something is saved).
std::string SetAside(engine::KeyValueStore& store, const StoredValue& value) {
  for (int n = 1;; ++n) {
    const std::string key = n == 1 ? std::string(Player::kSetAsideKey)
                                   : std::string(Player::kSetAsideKey) + "." + std::to_string(n);
    if (!store.HasKey(key)) {
      WriteStored(store, key, value);
      return key;
    }
    if (ReadStored(store, key) == value) return key;
  }
}

// The player action under way (AsOneSave) and the Players whose save it holds back. Game code
// runs on the main thread only.
int actionDepth = 0;
std::vector<Player*> heldBack;

}  // namespace

Player::~Player() {
  std::erase(heldBack, this);
  for (size_t i = 0; i < holders_.size(); ++i)
    if (holders_[i] != nullptr) holders_[i]->ValueChanged().Unsubscribe(subscriptions_[i]);
}

void Player::AddHolders(const std::vector<std::shared_ptr<IPlayerDataHolder>>& holders) {
  for (const auto& holder : holders) {
    holders_.push_back(holder);
    subscriptions_.push_back(holder != nullptr
                                 ? holder->ValueChanged().Subscribe([this] { OnHolderChanged(); })
                                 : engine::Subscription{});
  }
  LoadAll();
}

void Player::LoadAll() {
  engine::KeyValueStore& store = engine::Services::Store();
  const StoredValue stored = ReadStored(store, kStoreKey);

  std::vector<std::string> problems;
  JsonToken document = JsonToken::object();
  if (stored.isInt) {
    problems.push_back("it holds the integer " + std::to_string(stored.intValue) +
                       " instead of a JSON text");
  } else if (stored.present) {
    // Parsed once, with every failure caught and nesting bounded, so that no later walk of the
    // document (logging, copying, quoting) can fail on it.
    try {
      JsonToken parsed = engine::ParseOrderedJson(stored.text, kStoreKey);
      if (!parsed.is_object())
        problems.push_back("it is " + KindOf(parsed) + ", not a JSON object");
      else
        document = std::move(parsed);
    } catch (const engine::JsonParseError& e) {
      problems.push_back(e.Detail());
    }
  }

  // The document is outside input: a text in it may hold control characters that JSON keeps raw.
  engine::Log::Info(engine::EscapeJsonControlCharacters(document.dump(2)));

  {
    JsonHelper::FailureScope scope;
    for (const auto& holder : holders_)
      if (holder != nullptr) holder->ApplyData(document);
    problems.insert(problems.end(), scope.Failures().begin(), scope.Failures().end());
  }

  if (problems.empty()) return;
  std::string joined;
  for (const std::string& p : problems) joined += (joined.empty() ? "" : "; ") + p;
  const std::string key = SetAside(store, stored);
  engine::Log::Error("Player data under \"" + std::string(kStoreKey) +
                     "\" cannot be read: " + joined + ". The stored value is kept under \"" + key +
                     "\" and what cannot be read starts from its default.");
}

void Player::OnHolderChanged() {
  if (actionDepth == 0) {
    SaveAll();
    return;
  }
  if (std::find(heldBack.begin(), heldBack.end(), this) == heldBack.end()) heldBack.push_back(this);
}

void Player::AsOneSave(const std::function<void()>& action) {
  ++actionDepth;
  try {
    action();
  } catch (...) {
    if (--actionDepth == 0) heldBack.clear();
    throw;
  }
  if (--actionDepth != 0) return;
  const std::vector<Player*> players = std::move(heldBack);
  heldBack.clear();
  for (Player* player : players) player->SaveAll();
}

void Player::SaveAll() {
  JsonToken document = JsonToken::object();
  for (const auto& holder : holders_)
    if (holder != nullptr) holder->SerializeInto(document);
  engine::Log::Info("Saving Player: \n" + engine::EscapeJsonControlCharacters(document.dump(2)));
  engine::KeyValueStore& store = engine::Services::Store();
  store.SetString(kStoreKey, document.dump());
  store.Save();
}

}  // namespace Velmora::Player
