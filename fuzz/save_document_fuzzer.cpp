// Fuzz target: the save document, the text under the store key "p", loaded through the game's
// three sections as the composition root builds them at every scene start.
//
// For every input: the load never fails outside the holders' own handling; a document that
// cannot be read in full is reported and kept, unchanged, under "p.corrupt" (and only then);
// and from there on every save writes a document that the next scene start reads back without
// a complaint into exactly the state that was saved, also after a won level and a purchase.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/services/services.h"
#include "engine/storage/json_text.h"
#include "engine/storage/memory_key_value_store.h"
#include "fuzz/fuzz_support.h"
#include "game/level_flow/progress_holder.h"
#include "game/player_data/abilities_holder.h"
#include "game/player_data/currency_holder.h"
#include "game/player_data/player.h"

namespace {

using Weapon::Ammo::WeaponAbility;

// One scene's save sections, composed as the composition root composes them.
struct Sections {
  std::shared_ptr<Velmora::Player::Player> player;
  std::shared_ptr<Velmora::Leveling::ProgressHolder> progress;
  std::shared_ptr<Velmora::CurrencyHolder::CurrencyHolder> wallet;
  std::shared_ptr<AbilitiesHolder> abilities;

  static Sections Compose() {
    Sections s;
    s.player = std::make_shared<Velmora::Player::Player>();
    s.abilities = std::make_shared<AbilitiesHolder>();
    s.abilities->AddSkill(WeaponAbility::Default);
    s.abilities->SetCurrentSkill(WeaponAbility::Default);
    s.progress = std::make_shared<Velmora::Leveling::ProgressHolder>(0, 7);
    s.wallet = std::make_shared<Velmora::CurrencyHolder::CurrencyHolder>();
    s.player->AddHolders({s.progress, s.wallet, s.abilities});
    return s;
  }

  // Everything the document keeps.
  bool SameSavedState(const Sections& other) const {
    return progress->CurrentLevel() == other.progress->CurrentLevel() &&
           progress->CurrentGlobalLevelIndex() == other.progress->CurrentGlobalLevelIndex() &&
           progress->GameGlobalIdx() == other.progress->GameGlobalIdx() &&
           wallet->Currency() == other.wallet->Currency() &&
           wallet->Subs() == other.wallet->Subs() &&
           abilities->OwnSkills() == other.abilities->OwnSkills() &&
           abilities->CurrentSkill() == other.abilities->CurrentSkill();
  }
};

// The next scene start reads what `saved` wrote, with no complaint and into the same state.
void CheckReadsBack(const Sections& saved, engine::KeyValueStore& store, fuzz::LogGuard& log,
                    const char* after) {
  const std::string document = store.GetString(Velmora::Player::Player::kStoreKey);
  log.Clear();
  const Sections next = Sections::Compose();
  if (log.Errors() != 0)
    fuzz::Fail(std::string("the document saved ") + after +
               " cannot be read back: " + log.ErrorTexts().front() + "\ndocument: " + document);
  fuzz::Check(saved.SameSavedState(next), std::string("the document saved ") + after +
                                              " reads back as another state: " + document);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::RegisterTypes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(fuzz::Text(data, size));
  // The store keeps only texts it can write back unchanged; nothing else reaches the document.
  if (!engine::IsValidUtf8(text)) return -1;

  fuzz::LogGuard log;
  auto store = std::make_shared<engine::MemoryKeyValueStore>();
  store->SetString(Velmora::Player::Player::kStoreKey, text);
  engine::Services::SetStore(store);

  const Sections first = Sections::Compose();
  const bool complained = log.Errors() != 0;
  const bool keptAside = store->HasKey(Velmora::Player::Player::kSetAsideKey);
  fuzz::Check(complained == keptAside,
              complained ? "a document that cannot be read was not kept aside"
                         : "a document that reads without complaint was kept aside");
  if (keptAside)
    fuzz::Check(store->GetString(Velmora::Player::Player::kSetAsideKey) == text,
                "the document kept aside differs from the stored one");
  fuzz::Check(store->GetString(Velmora::Player::Player::kStoreKey) == text,
              "loading changed the stored document");

  first.player->SaveAll();
  CheckReadsBack(first, *store, log, "after loading");

  // A won level and a purchase, as the game loop and the shop make them, on the loaded values.
  first.progress->IncrementLevelProgress();
  first.wallet->AddCurrency(100);
  CheckReadsBack(first, *store, log, "after a won level");
  first.wallet->AddCurrency(-75);
  first.abilities->AddSkill(WeaponAbility::Freeze);
  first.abilities->SetCurrentSkill(WeaponAbility::Freeze);
  CheckReadsBack(first, *store, log, "after a purchase");

  if (keptAside)
    fuzz::Check(store->GetString(Velmora::Player::Player::kSetAsideKey) == text,
                "saving lost the document kept aside");
  engine::Services::SetStore(nullptr);
  return 0;
}
