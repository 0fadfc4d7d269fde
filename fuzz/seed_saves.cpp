// Writes the seed corpora of the save and store targets from real saves: the game's three save
// sections on a FileKeyValueStore play a fresh start, won and lost levels, purchases and the
// consent flag, and after every save the store's files are copied out as they are on the disk.
//
//   fuzz_seed_saves OUTPUT_FOLDER     (scripts/fuzz --seed writes into fuzz/corpus/)
//
// OUTPUT_FOLDER/save_document/   the document under "p" after each save
// OUTPUT_FOLDER/store_slot/      the slot file each save wrote
// OUTPUT_FOLDER/store_text/      the store text of each save, and "store.json" of earlier builds
// OUTPUT_FOLDER/store_folder/    the store folder after some of the saves, in that target's form

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/services/services.h"
#include "engine/storage/file_key_value_store.h"
#include "engine/storage/store_slot.h"
#include "game/level_flow/progress_holder.h"
#include "game/player_data/abilities_holder.h"
#include "game/player_data/currency_holder.h"
#include "game/player_data/player.h"

namespace {

using Weapon::Ammo::WeaponAbility;

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void Write(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class QuietSink final : public engine::LogSink {
 public:
  void Write(const engine::LogEntry&) override {}
};

// One scene start: the sections composed as the composition root composes them.
struct Scene {
  std::shared_ptr<Velmora::Player::Player> player = std::make_shared<Velmora::Player::Player>();
  std::shared_ptr<Velmora::Leveling::ProgressHolder> progress =
      std::make_shared<Velmora::Leveling::ProgressHolder>(0, 7);
  std::shared_ptr<Velmora::CurrencyHolder::CurrencyHolder> wallet =
      std::make_shared<Velmora::CurrencyHolder::CurrencyHolder>();
  std::shared_ptr<AbilitiesHolder> abilities = std::make_shared<AbilitiesHolder>();

  Scene() {
    abilities->AddSkill(WeaponAbility::Default);
    abilities->SetCurrentSkill(WeaponAbility::Default);
    player->AddHolders({progress, wallet, abilities});
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path out = argv[1];
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("sightline-seed-saves-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  QuietSink quiet;
  engine::Log::AddSink(&quiet);

  auto store = std::make_shared<engine::FileKeyValueStore>(folder);
  engine::Services::SetStore(store);
  int saves = 0;
  // Copies the files of the latest save out under `name`.
  const auto keep = [&](const std::string& name, bool folderToo) {
    ++saves;
    const std::string slot = Read(store->CurrentSlotPath());
    const std::string text = engine::StoreSlot::Decode(slot, "seed").body;
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%02d_", saves);
    Write(out / "save_document" / (prefix + name + ".json"),
          store->GetString(Velmora::Player::Player::kStoreKey, "{}"));
    Write(out / "store_slot" / (prefix + name + ".slot"), slot);
    Write(out / "store_text" / (prefix + name + ".json"), text);
    if (folderToo) {
      std::string joined;
      for (int s = 0; s < 2; ++s) {
        const std::filesystem::path path = store->SlotPath(s);
        if (!std::filesystem::exists(path)) continue;
        if (!joined.empty()) joined += '\n';
        joined += "==" + path.filename().string() + "\n" + Read(path);
      }
      Write(out / "store_folder" / (prefix + name + ".txt"), joined);
    }
  };

  {
    Scene fresh;
    fresh.progress->NextGame();
    keep("fresh_start", true);
  }
  store->SetInt("GdprConsent", 1);
  store->Save();
  keep("consent", true);
  for (int level = 0; level < 3; ++level) {
    Scene scene;  // every level is a scene start
    scene.progress->NextGame();
    keep("game_" + std::to_string(level + 1), false);
    scene.wallet->AddCurrency(100);
    keep("won_" + std::to_string(level + 1) + "_coins", level == 0);
    scene.progress->IncrementLevelProgress();
    keep("won_" + std::to_string(level + 1) + "_progress", level == 2);
  }
  {
    Scene shop;
    shop.wallet->AddCurrency(-150);
    shop.abilities->AddSkill(WeaponAbility::Burn);
    keep("bought_burn", false);
    shop.abilities->SetCurrentSkill(WeaponAbility::Burn);
    keep("equipped_burn", true);
    shop.wallet->AddCurrency(100);
    shop.abilities->AddSkill(WeaponAbility::Stone);
    keep("bought_stone", true);
  }
  {
    Scene lost;  // a lost level changes nothing but the game counter
    lost.progress->NextGame();
    keep("lost", true);
  }

  // The single file of earlier builds, as they wrote it.
  const std::string legacy = engine::FileKeyValueStore::Serialize(store->Values());
  Write(out / "store_text" / "legacy_store.json", legacy);
  Write(out / "store_folder" / "legacy_only.txt", "==store.json\n" + legacy);
  Write(out / "store_folder" / "legacy_beside_cut_slot.txt",
        "==store-a.slot\n" + Read(store->SlotPath(0)).substr(0, 40) + "\n==store.json\n" + legacy);

  // Folders that must not stop saving or lead the store out of its folder: a save number no
  // run reaches, the largest one a run may reach, and links and a folder in a slot's place.
  const std::string text = engine::StoreSlot::Decode(Read(store->CurrentSlotPath()), "seed").body;
  const std::string newest = "==store-b.slot\n" + engine::StoreSlot::Encode(40, text);
  Write(out / "store_folder" / "largest_save_number.txt",
        "==store-a.slot\n" + engine::StoreSlot::Encode(UINT64_MAX, text) + "\n" + newest);
  Write(out / "store_folder" / "last_plausible_save_number.txt",
        "==store-a.slot\n" +
            engine::StoreSlot::Encode(engine::FileKeyValueStore::kLargestSaveNumber, text));
  Write(out / "store_folder" / "link_to_nowhere.txt", "==store-a.slot@@\n\n" + newest);
  Write(out / "store_folder" / "link_to_a_save_elsewhere.txt",
        "==store-a.slot@\n" + engine::StoreSlot::Encode(41, text));
  Write(out / "store_folder" / "folder_in_a_slot.txt",
        "==store-b.slot/\n\n==store.json\n" + legacy);

  engine::Services::SetStore(nullptr);
  engine::Log::RemoveSink(&quiet);
  std::filesystem::remove_all(folder);
  std::printf("%d saves written to %s\n", saves, out.c_str());
  return 0;
}
