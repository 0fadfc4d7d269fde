#pragma once
// Helpers for tests of the save document: an in-memory store installed for one test, and the
// three sections composed as the game's composition root composes them at every scene start.

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/services/services.h"
#include "engine/storage/key_value_store.h"
#include "engine/storage/memory_key_value_store.h"
#include "game/level_flow/progress_holder.h"
#include "game/player_data/abilities_holder.h"
#include "game/player_data/currency_holder.h"
#include "game/player_data/player.h"

namespace save_test {

/// Installs `store` as the platform store while alive, then puts the in-memory default back.
class StoreScope {
 public:
  explicit StoreScope(std::shared_ptr<engine::KeyValueStore> store) {
    engine::Services::SetStore(std::move(store));
  }
  ~StoreScope() { engine::Services::SetStore(nullptr); }
  StoreScope(const StoreScope&) = delete;
  StoreScope& operator=(const StoreScope&) = delete;
};

/// One scene's save sections.
struct Sections {
  std::shared_ptr<Velmora::Player::Player> player;
  std::shared_ptr<Velmora::Leveling::ProgressHolder> progress;
  std::shared_ptr<Velmora::CurrencyHolder::CurrencyHolder> wallet;
  std::shared_ptr<AbilitiesHolder> abilities;
};

/// Builds the sections in the composition root's order: the abilities holder gets Default owned
/// and equipped, then progress, wallet and abilities are added to a new Player (which loads the
/// stored document).
inline Sections Compose(int levelsCount = 7) {
  Sections s;
  s.player = std::make_shared<Velmora::Player::Player>();
  s.abilities = std::make_shared<AbilitiesHolder>();
  if (!s.abilities->HasSkill(Weapon::Ammo::WeaponAbility::Default)) {
    s.abilities->AddSkill(Weapon::Ammo::WeaponAbility::Default);
    s.abilities->SetCurrentSkill(Weapon::Ammo::WeaponAbility::Default);
  }
  s.progress = std::make_shared<Velmora::Leveling::ProgressHolder>(0, levelsCount);
  s.wallet = std::make_shared<Velmora::CurrencyHolder::CurrencyHolder>();
  s.player->AddHolders({s.progress, s.wallet, s.abilities});
  return s;
}

/// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("sightline-save-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace save_test
