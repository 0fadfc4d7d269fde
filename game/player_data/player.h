#pragma once
// Player: the save document and its sections. The document is one JSON object stored as text
// under the key "p" of the platform's key-value store (engine::Services::Store()); each holder
// reads its own keys from it and writes them back. The document is read when holders are added
// and written whole, and flushed, whenever any holder reports a change, except inside one player
// action (AsOneSave): a win's payment with its progress, a purchase with its price is one save.
//
// A stored value that cannot be read (not JSON, not a JSON object, a value of the wrong kind) is
// never lost: the holders start from their defaults for what cannot be read, an error is logged,
// and the stored value is copied to "p.corrupt" (or "p.corrupt.2", ... when that key holds
// something else) before anything is saved, so the next save keeps both.

#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/core/event.h"
#include "game/player_data/i_player_data_holder.h"

namespace Velmora::Player {

class Player {
 public:
  /// The store key of the save document.
  static constexpr const char* kStoreKey = "p";
  /// The store key an unreadable document is copied to (then "p.corrupt.2", "p.corrupt.3", ...).
  static constexpr const char* kSetAsideKey = "p.corrupt";

  /// An empty holder list.
  Player() = default;
  /// Stops listening to the holders, which may outlive this Player.
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  /// Appends `holders` in order, saves the document on each one's ValueChanged, then LoadAll().
  /// Player shares the holders with whoever created them.
  void AddHolders(const std::vector<std::shared_ptr<IPlayerDataHolder>>& holders);
  /// Reads the document (an absent key reads as "{}") and applies it to every holder, in
  /// registration order.
  void LoadAll();
  /// Writes every holder into a new document, stores it under "p" and flushes the store.
  void SaveAll();

  /// Runs `action` as one player action: the holders' changes inside it save nothing at once,
  /// and when it returns every Player that had a change saves once, whole. Nested actions
  /// save when the outermost returns. When `action` throws, nothing of it is saved here (the
  /// next save writes what changed). Main thread only.
  static void AsOneSave(const std::function<void()>& action);

  /// The first holder whose exact run-time type is T, or null.
  template <class T>
  std::shared_ptr<T> GetHolder() const {
    for (const auto& holder : holders_) {
      if (holder == nullptr) continue;
      const IPlayerDataHolder& object = *holder;
      if (typeid(object) == typeid(T)) return std::static_pointer_cast<T>(holder);
    }
    return nullptr;
  }

  /// The holders in registration order.
  const std::vector<std::shared_ptr<IPlayerDataHolder>>& Holders() const { return holders_; }

 private:
  std::vector<std::shared_ptr<IPlayerDataHolder>> holders_;
  void OnHolderChanged();

  std::vector<engine::Subscription> subscriptions_;  // parallel to holders_
};

}  // namespace Velmora::Player
