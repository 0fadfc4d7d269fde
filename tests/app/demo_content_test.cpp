// The demo game under content/: every file validates cleanly, the main scene and every level
// template load, and the catalogues hold what the game promises: two biomes of at least four levels
// with one boss level each, abilities that a player can afford within three wins, a weapon model
// and an ammunition per ability, and every kind of step, enemy, prop, damage effect and ammunition
// used by some level.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/commands/validate_command.h"
#include "app/validation/content_validation.h"
#include "app/validation/register_all_types.h"
#include "engine/assets/asset_library.h"
#include "engine/core/hierarchy_path.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_layers.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/engine.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

fs::path ContentRoot() {
  return fs::path(SIGHTLINE_SOURCE_DIR) / "content";
}

json Read(const fs::path& file) {
  std::ifstream in(file);
  return json::parse(in);
}

/// Every component type named in `doc` (components of objects at any depth).
void CollectTypes(const json& doc, std::multiset<std::string>& out) {
  if (doc.is_object()) {
    if (doc.contains("components") && doc["components"].is_array())
      for (const json& c : doc["components"])
        if (c.is_object() && c.contains("type") && c["type"].is_string())
          out.insert(c["type"].get<std::string>());
    for (const auto& [key, value] : doc.items()) CollectTypes(value, out);
  } else if (doc.is_array()) {
    for (const json& v : doc) CollectTypes(v, out);
  }
}

std::multiset<std::string> TypesIn(const fs::path& file) {
  std::multiset<std::string> types;
  CollectTypes(Read(file), types);
  return types;
}

/// The fields of the first component of `type` in `doc`, searched depth first; null if none.
const json* FirstComponent(const json& doc, const std::string& type) {
  if (doc.is_object()) {
    if (doc.contains("components"))
      for (const json& c : doc["components"])
        if (c.value("type", "") == type) return &c;
    for (const auto& [key, value] : doc.items())
      if (const json* found = FirstComponent(value, type)) return found;
  } else if (doc.is_array()) {
    for (const json& v : doc)
      if (const json* found = FirstComponent(v, type)) return found;
  }
  return nullptr;
}

/// The world extent of an upright box mesh (its top face level).
struct Box {
  float minX, maxX, minZ, maxZ, top;
};

/// Every box mesh below `root` whose top face is level, with its object's hierarchy path.
void CollectBoxes(const engine::SceneObject& root, std::vector<std::pair<std::string, Box>>& out) {
  const engine::Transform& t = root.GetTransform();
  for (const auto& c : root.Components()) {
    const auto* mesh = dynamic_cast<const engine::MeshRenderer*>(c.get());
    if (mesh == nullptr || mesh->shape != engine::PrimitiveShape::Cube ||
        std::abs(t.Up().y) < 0.999f)
      continue;
    Box box{1e30f, -1e30f, 1e30f, -1e30f, -1e30f};
    for (const float x : {-0.5f, 0.5f})
      for (const float y : {-0.5f, 0.5f})
        for (const float z : {-0.5f, 0.5f}) {
          const engine::Vec3 corner = t.TransformPoint(mesh->size * engine::Vec3(x, y, z));
          box.minX = std::min(box.minX, corner.x), box.maxX = std::max(box.maxX, corner.x);
          box.minZ = std::min(box.minZ, corner.z), box.maxZ = std::max(box.maxZ, corner.z);
          box.top = std::max(box.top, corner.y);
        }
    out.emplace_back(engine::HierarchyPath(root), box);
  }
  for (const engine::Transform* child : t.Children()) CollectBoxes(child->GetSceneObject(), out);
}

class DemoContentTest : public testing::Test {
 protected:
  DemoContentTest() {
    app::RegisterAllTypes();
    for (const engine::ContentError& e : app::UseContentFolder(ContentRoot()))
      ADD_FAILURE() << e.file << ": " << e.path << ": " << e.message;
  }
  ~DemoContentTest() override { engine::PhysicsLayers::Reset(); }

  /// The level template files in catalogue order, grouped by biome.
  std::vector<std::vector<fs::path>> Biomes() const {
    std::vector<std::vector<fs::path>> biomes;
    const fs::path catalogue = ContentRoot() / "levels" / "catalogue.json";
    const json catalogueDoc = Read(catalogue);
    const json* levels = FirstComponent(catalogueDoc, "Velmora.Leveling.Levels");
    if (levels == nullptr) return biomes;
    for (const json& b : levels->at("fields").at("biomes")) {
      const fs::path biomeFile = catalogue.parent_path() / b.at("template").get<std::string>();
      const json biomeDoc = Read(biomeFile);
      const json* biome = FirstComponent(biomeDoc, "Velmora.Leveling.Biome");
      std::vector<fs::path> files;
      if (biome != nullptr)
        for (const json& l : biome->at("fields").at("levels"))
          files.push_back(biomeFile.parent_path() / l.at("template").get<std::string>());
      biomes.push_back(files);
    }
    return biomes;
  }

  engine::CapturingLogSink log_;
};

TEST_F(DemoContentTest, EveryFileValidatesWithoutErrorsOrWarnings) {
  const std::vector<fs::path> files = app::FindContentFiles(ContentRoot());
  ASSERT_FALSE(files.empty());
  app::ValidationReport report;
  app::ValidateContent(files, report);
  for (const engine::ContentError& e : report.errors)
    ADD_FAILURE() << e.file << ": " << e.path << ": " << e.message;
  for (const engine::ContentError& w : report.warnings)
    ADD_FAILURE() << "warning: " << w.file << ": " << w.path << ": " << w.message;
}

TEST_F(DemoContentTest, TheMainSceneAndEveryLevelTemplateLoad) {
  engine::Engine engine;
  auto& library = engine.GetSystem<engine::AssetLibrary>();
  std::vector<fs::path> files = {ContentRoot() / "scenes" / "main.json"};
  for (const auto& biome : Biomes()) files.insert(files.end(), biome.begin(), biome.end());
  ASSERT_GT(files.size(), 1u);

  for (const fs::path& file : files) {
    try {
      if (file.parent_path().filename() == "scenes") {
        engine::Scene scene("Main");  // never loaded by the engine, so nothing wakes
        library.LoadSceneFile(file, scene);
        EXPECT_GT(scene.RootCount(), 0) << file;
      } else {
        EXPECT_EQ(library.LoadTemplate(file).GetName(),
                  Read(file).at("object").at("name").get<std::string>());
      }
    } catch (const engine::ContentLoadError& e) {
      for (const engine::ContentError& error : e.Errors())
        ADD_FAILURE() << error.file << ": " << error.path << ": " << error.message;
    }
  }
}

TEST_F(DemoContentTest, TheMainSceneHoldsOneOfEachComponentTheCompositionRootTakes) {
  const json scene = Read(ContentRoot() / "scenes" / "main.json");
  std::multiset<std::string> types;
  CollectTypes(scene, types);
  for (const char* single :
       {"InjectorSetup", "kantrel.InjectionRunner", "Ui.ShopWindow", "Ui.LevelWinScreen",
        "Ui.LevelFailScreen", "LevelsMap.LevelsMapView", "Framework.UI.CurrencyView",
        "Ui.TutorScreen", "TapToShootHandler", "Weapon.MultiskinWeapon", "Ui.Tutorial",
        "Framework.UI.SettingsWindow", "Frameworks.PrivacyPolicy.ConsentWindow", "GameLoader",
        "PlayerCharacter", "Lobby", "CamController"})
    EXPECT_EQ(types.count(single), 1u) << single;
  // The weapon the magazine indicator watches is the first one in the scene: the player's.
  EXPECT_EQ(types.count("Weapon.GenericWeapon") + types.count("Weapon.DroneWeapon"), 0u);

  const json* gun = FirstComponent(scene, "Weapon.MultiskinWeapon");
  ASSERT_NE(gun, nullptr);
  std::set<std::string> abilities;
  for (const json& mode : gun->at("fields").at("modes")) {
    abilities.insert(mode.at("key").get<std::string>());
    EXPECT_TRUE(mode.contains("mesh") && mode.contains("ammoTemplate")) << mode.dump();
  }
  EXPECT_EQ(abilities, (std::set<std::string>{"Default", "Burn", "Freeze", "Stone"}));
}

TEST_F(DemoContentTest, TheCataloguesHoldTwoBiomesWithABossEachAndAbilitiesWithinThreeWins) {
  const auto biomes = Biomes();
  ASSERT_EQ(biomes.size(), 2u);
  bool first = true;
  for (const auto& biome : biomes) {
    ASSERT_GE(biome.size(), 4u);
    for (size_t i = 0; i < biome.size(); ++i) {
      const json level = Read(biome[i]);
      const json* game = FirstComponent(level, "GameLevel");
      ASSERT_NE(game, nullptr) << biome[i];
      const json& fields = game->at("fields");
      EXPECT_FALSE(fields.value("Name", "").empty()) << biome[i];
      EXPECT_TRUE(fields.contains("startTrigger")) << biome[i];
      // The boss level closes its biome; every other level is a regular one.
      EXPECT_EQ(fields.value("gameLevelType", "Regular"),
                i + 1 == biome.size() ? "Boss" : "Regular")
          << biome[i];
      const json* done = FirstComponent(level, "CustomScenarioSteps.LevelCompletedStep");
      ASSERT_NE(done, nullptr) << biome[i];
      EXPECT_TRUE(done->at("fields").value("win", false)) << biome[i];
      EXPECT_EQ(FirstComponent(level, "SplineScenario.TutorialLink") != nullptr, first) << biome[i];
      first = false;
    }
  }

  // Each win pays 100 coins: every ability costs between one and three wins.
  const json shop = Read(ContentRoot() / "shop" / "abilities.json");
  const json* bank = FirstComponent(shop, "Ui.SkillsBank");
  ASSERT_NE(bank, nullptr);
  std::set<std::string> offered;
  for (const json& skill : bank->at("fields").at("skills")) {
    offered.insert(skill.at("skill").get<std::string>());
    EXPECT_GE(skill.at("cost").get<int>(), 1) << skill.dump();
    EXPECT_LE(skill.at("cost").get<int>(), 300) << skill.dump();
  }
  EXPECT_EQ(offered, (std::set<std::string>{"Burn", "Freeze", "Stone"}));
}

TEST_F(DemoContentTest, TheLevelsUseEveryKindOfStepEnemyPropEffectAndAmmunition) {
  std::multiset<std::string> used;
  for (const fs::path& file : app::FindContentFiles(ContentRoot()))
    for (const std::string& type : TypesIn(file)) used.insert(type);

  const auto& registry = engine::TypeRegistry::Global();
  std::vector<const engine::TypeInfo*> families;
  for (const char* family :
       {"ScenarioEngine.ScenarioStep", "ScenarioEngine.AsyncScenarioStep", "Enemy.BaseEnemy",
        "BaseProp", "Weapon.AmmoEffects.ElementalDamageHandler", "Weapon.Ammo.GenericAmmo",
        "Pathing.NodeBehaviour"}) {
    const engine::TypeInfo* info = registry.FindByName(family);
    ASSERT_NE(info, nullptr) << family;
    families.push_back(info);
  }
  std::set<std::string> required;
  for (const auto& type : registry.Types()) {
    if (!type->isComponent || !type->factory) continue;  // abstract bases are never placed
    // The kinds of each family; the family's own base is not a kind of its own.
    for (const engine::TypeInfo* family : families)
      if (type.get() != family && type->DerivesFrom(*family)) required.insert(type->fullName);
  }
  for (const std::string& type : required) EXPECT_GT(used.count(type), 0u) << type;
}

// Two level faces at one height where they overlap flicker between each other: no level's box
// has its top at the lobby floor's height over the lobby floor, which every level starts beside.
TEST_F(DemoContentTest, NoLevelsGroundSharesTheLobbyFloorsHeightOverIt) {
  engine::Engine engine;
  auto& library = engine.GetSystem<engine::AssetLibrary>();
  engine::Scene scene("Main");  // never loaded by the engine, so nothing wakes
  library.LoadSceneFile(ContentRoot() / "scenes" / "main.json", scene);
  std::vector<std::pair<std::string, Box>> lobby;
  for (const engine::SceneObject* root : scene.GetRootObjects())
    if (root->GetName() == "LobbyFloor") CollectBoxes(*root, lobby);
  ASSERT_EQ(lobby.size(), 1u);
  const Box& floor = lobby[0].second;

  int levels = 0;
  for (const auto& biome : Biomes())
    for (const fs::path& file : biome) {
      ++levels;
      std::vector<std::pair<std::string, Box>> boxes;
      CollectBoxes(library.LoadTemplate(file), boxes);
      for (const auto& [path, box] : boxes) {
        const bool over = box.minX < floor.maxX && box.maxX > floor.minX && box.minZ < floor.maxZ &&
                          box.maxZ > floor.minZ;
        EXPECT_FALSE(over && std::abs(box.top - floor.top) < 0.01f)
            << file.filename() << ": '" << path << "' has its top at " << box.top
            << ", the lobby floor's height, where it lies under the lobby floor";
      }
    }
  EXPECT_EQ(levels, 8);
}

}  // namespace
