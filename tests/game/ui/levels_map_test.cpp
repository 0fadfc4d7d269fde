// The levels map: markers for the level to play inside its biome, boss badges, the pulse of the
// current marker, reuse and removal of markers, the biome icons, the fades and the two hooks.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/assets/instantiate.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "game/level_flow/a_level.h"
#include "game/level_flow/biome.h"
#include "game/level_flow/levels.h"
#include "game/level_flow/progress_holder.h"
#include "game/ui/hide_map_on_level_tutor_end.h"
#include "game/ui/levels_map_view.h"
#include "game/ui/map_item.h"
#include "game/ui/show_map_on_level_start.h"
#include "tests/game/ui/ui_fixture.h"

namespace game_ui_test {
namespace {

using engine::Color;
using engine::SceneObject;
using LevelsMap::LevelsMapView;
using LevelsMap::MapItem;
using Velmora::Leveling::Biome;
using Velmora::Leveling::LevelType;

// Checks how LevelsMapView turns the level about to be played into a row of markers, biome icons
// and a fading panel. A test fills the levels() catalogue with biomes, gets a map and calls
// ShowFor, which writes the shared progress and then runs the start hook, so the catalogue must be
// filled first. The index counts levels across all biomes, and the row covers only the biome that
// holds it. MapLevel supplies just a level type, which decides whether a marker carries a boss
// badge.
class MapLevel : public Velmora::Leveling::ALevel {
 public:
  Velmora::Leveling::LevelType type = Velmora::Leveling::LevelType::Regular;
  Velmora::Leveling::LevelType LevelType() const override { return type; }
  void OnLevelLoaded(const std::string&) override {}
};

// Three distinct colours, so a test can read a marker's state from its colour alone.
const Color kCurrent{1, 1, 0, 1};
const Color kComplete{0, 1, 0, 1};
const Color kUncomplete{0.5f, 0.5f, 0.5f, 1};

class LevelsMapTest : public GameUiTest {
 protected:
  LevelsMapTest() : progress(std::make_shared<Velmora::Leveling::ProgressHolder>(0, 10)) {}

  // A biome of `count` level templates, boss levels at `bosses`.
  Biome& MakeBiome(const std::string& name, int count, const std::vector<int>& bosses = {}) {
    Biome& biome = Create(name).AddComponent<Biome>();
    // The path carries the biome's name, so an icon on the map tells which biome it came from.
    biome.icon = engine::Sprite{"icons/" + name + ".png"};
    for (int i = 0; i < count; ++i) {
      auto& level = Template(name + std::to_string(i), false).AddComponent<MapLevel>();
      // Boss positions count from 0 inside the biome: {4} marks the fifth level, and a position at
      // or past `count` marks nothing.
      for (int b : bosses)
        if (b == i) level.type = LevelType::Boss;
      biome.levels.emplace_back(&level);
    }
    return biome;
  }

  // A map panel with its group, label, marker row, icons and marker template; its first frame
  // has run, so it starts hidden.
  LevelsMapView& MakeMap(int authoredMarkers = 0) {
    SceneObject& canvas = MakeCanvas();
    SceneObject& panel = Element(canvas, "Map", {0, 0, 1000, 2000});
    auto& group = panel.AddComponent<engine::CanvasGroup>();
    row = &Element(panel, "Row");
    // The view sits on its own object, not on the panel it hides, so hiding the panel leaves the
    // view active. It stays inactive until its references are set, so its wake-up finds them.
    SceneObject& holder = Create("MapView");
    holder.SetActive(false);
    auto& view = holder.AddComponent<LevelsMapView>();
    view.canvasGroup = &group;
    view.levelText = &Label(panel, "Level");
    view.mapRoot = &row->GetTransform();
    view.mapItemTemplate = &MarkerTemplate();
    view.currentBiome = &Element(panel, "CurrentIcon").AddComponent<engine::Image>();
    view.nextBiome = &Element(panel, "NextIcon").AddComponent<engine::Image>();
    // Authored markers are parented to the row and also listed in currentItems, so both counts
    // start out equal.
    for (int i = 0; i < authoredMarkers; ++i)
      view.currentItems.emplace_back(
          &engine::Instantiate(*view.mapItemTemplate, view.mapRoot.Get()));
    holder.SetActive(true);
    Frames(1);
    return view;
  }
  MapItem& MarkerTemplate() {
    SceneObject& root = Template("Marker");
    auto& image = root.AddComponent<engine::Image>();
    auto& item = root.AddComponent<MapItem>();
    item.marker = &image;
    item.current = kCurrent;
    item.complete = kComplete;
    item.uncomplete = kUncomplete;
    // The badges are children of the template, so each Instantiate copies them along with the
    // marker.
    item.bossMarker = &root.GetTransform().AdoptChild(SceneObject::CreateDetached("Boss", true));
    item.bossCompleteMarker =
        &root.GetTransform().AdoptChild(SceneObject::CreateDetached("BossDone", true));
    return item;
  }

  /// The hook for catalogue index `index` with `level` as the number shown.
  void ShowFor(LevelsMapView& view, int index, int level) {
    // The two numbers are independent: the index picks the biome and the current marker, the level
    // appears only in the label. Both are set before the hook runs because it reads them from
    // `progress`.
    progress->SetCurrentLevel(index);
    progress->SetCurrentGlobalLevelIndex(level);
    LevelsMap::ShowMapOnLevelStart(&levels(), progress, &view).Handle();
  }
  Velmora::Leveling::Levels& levels() {
    // Made on first use and then reused, so the biomes a test assigns are the ones the hook later
    // reads.
    if (catalogue == nullptr)
      catalogue = &Create("Catalogue").AddComponent<Velmora::Leveling::Levels>();
    return *catalogue;
  }
  static std::vector<Color> Colors(const LevelsMapView& view) {
    std::vector<Color> colors;
    for (const auto& item : view.currentItems) colors.push_back(item->marker->GetColor());
    return colors;
  }
  static std::vector<bool> Badges(const LevelsMapView& view, bool complete) {
    std::vector<bool> shown;
    // Reads each badge's own active flag, so the result does not depend on whether the panel is
    // shown.
    for (const auto& item : view.currentItems)
      shown.push_back((complete ? item->bossCompleteMarker : item->bossMarker)->IsActiveSelf());
    return shown;
  }

  std::shared_ptr<Velmora::Leveling::ProgressHolder> progress;
  Velmora::Leveling::Levels* catalogue = nullptr;
  // Set by MakeMap and null until then; the test that loads its map from a file uses the view's
  // mapRoot instead.
  SceneObject* row = nullptr;
};

TEST_F(LevelsMapTest, TheThirdLevelOfABiomeOfFiveShowsTwoCompleteOneCurrentAndTwoToCome) {
  Biome& first = MakeBiome("Forest", 3);
  Biome& second = MakeBiome("Desert", 5, {4});
  Biome& third = MakeBiome("Ice", 2);
  // The order fixes the indices: Forest holds 0 to 2, Desert 3 to 7 and Ice 8 to 9.
  levels().biomes = {&first, &second, &third};
  LevelsMapView& view = MakeMap();

  // Index 5 skips Forest's three levels and lands on position 2 of Desert: 0 and 1 are complete, 2
  // is current, 3 and 4 are to come. The boss at 4 is not beaten, so its plain badge shows.
  ShowFor(view, 3 + 2, 6);
  EXPECT_EQ(view.levelText->GetText(), "level 6");
  ASSERT_EQ(view.currentItems.size(), 5u);
  EXPECT_EQ(row->GetTransform().ChildCount(), 5);
  EXPECT_EQ(Colors(view),
            (std::vector<Color>{kComplete, kComplete, kCurrent, kUncomplete, kUncomplete}));
  EXPECT_EQ(Badges(view, false), (std::vector<bool>{false, false, false, false, true}));
  EXPECT_EQ(Badges(view, true), std::vector<bool>(5, false));
  EXPECT_EQ(view.currentBiome->GetSprite().path, "icons/Desert.png");
  EXPECT_EQ(view.nextBiome->GetSprite().path, "icons/Ice.png");

  // Only the current marker pulses, up to 1.15 and back.
  engine::Transform& pulsing = view.currentItems[2]->marker->GetTransform();
  // The samples fall at about 0.15 and 0.35 seconds: the first must be above the resting scale,
  // the second below the peak.
  Seconds(0.15);
  EXPECT_GT(pulsing.GetLocalScale().x, 1.0f);
  Seconds(0.2);
  EXPECT_LT(pulsing.GetLocalScale().x, 1.15f);
  EXPECT_TRUE(view.currentItems[2]->Pulse().IsActive());
  EXPECT_EQ(view.currentItems[1]->marker->GetTransform().GetLocalScale().x, 1.0f);

  // The next level of the biome: the pulse moves on, the old marker is back at scale 1.
  ShowFor(view, 3 + 3, 7);
  // The five markers are reused, so `pulsing` still belongs to position 2. Stopping its pulse must
  // also reset the scale, or the marker would stay enlarged at whatever size it had reached.
  EXPECT_FALSE(view.currentItems[2]->Pulse().IsActive());
  EXPECT_EQ(pulsing.GetLocalScale(), engine::Vec3(1.0f));
  EXPECT_TRUE(view.currentItems[3]->Pulse().IsActive());
  EXPECT_EQ(Colors(view)[2], kComplete);
  EXPECT_EQ(Colors(view)[3], kCurrent);
}

TEST_F(LevelsMapTest, ABeatenBossLevelShowsTheCompletedBossBadge) {
  Biome& biome = MakeBiome("Castle", 5, {1, 3});
  levels().biomes = {&biome};
  LevelsMapView& view = MakeMap();
  // Bosses sit at 1 and 3. A boss counts as beaten only once the position is past it: on level 3
  // the first shows the completed badge while the second, being current, keeps the plain one.
  const struct {
    int position;
    std::vector<bool> boss;
    std::vector<bool> bossDone;
  } cases[] = {
      {0, {false, true, false, true, false}, {false, false, false, false, false}},
      {3, {false, false, false, true, false}, {false, true, false, false, false}},
      {4, {false, false, false, false, false}, {false, true, false, true, false}},
  };
  // One view serves all the cases, so each pass must also switch off badges left on by the pass
  // before.
  for (const auto& c : cases) {
    ShowFor(view, c.position, c.position + 1);
    EXPECT_EQ(Badges(view, false), c.boss) << "on level " << c.position;
    EXPECT_EQ(Badges(view, true), c.bossDone) << "on level " << c.position;
  }
  // The only biome is its own next one.
  EXPECT_EQ(view.nextBiome->GetSprite().path, "icons/Castle.png");
}

TEST_F(LevelsMapTest, SurplusMarkersAreDestroyedAndTheFirstOnesKept) {
  Biome& biome = MakeBiome("Swamp", 7);
  levels().biomes = {&biome};
  LevelsMapView& view = MakeMap(10);
  // Copied before the map is filled: these references still name all ten markers after the view
  // drops three, and turn false once their objects are destroyed.
  const std::vector<engine::Ref<MapItem>> authored = view.currentItems;
  ASSERT_EQ(row->GetTransform().ChildCount(), 10);

  ShowFor(view, 0, 1);
  // The list shrinks at once, while the surplus objects stay under the row until the frame ends,
  // so the children are counted only after a frame.
  ASSERT_EQ(view.currentItems.size(), 7u);
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(view.currentItems[i], authored[i]);
  Frames(1);  // destroyed at the end of the frame
  EXPECT_EQ(row->GetTransform().ChildCount(), 7);
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(static_cast<bool>(authored[i]), i < 7) << i;
}

TEST_F(LevelsMapTest, TheLastBiomesNextIconIsTheFirstBiome) {
  Biome& first = MakeBiome("Forest", 2);
  Biome& last = MakeBiome("Ice", 2);
  levels().biomes = {&first, &last};
  LevelsMapView& view = MakeMap(1);
  // Forest holds indices 0 and 1, so 3 is the last level of Ice, and the next biome wraps round to
  // the first.
  ShowFor(view, 3, 4);
  EXPECT_EQ(view.currentBiome->GetSprite().path, "icons/Ice.png");
  EXPECT_EQ(view.nextBiome->GetSprite().path, "icons/Forest.png");
  EXPECT_EQ(view.currentItems.size(), 2u);  // one authored, one spawned under the row
  EXPECT_EQ(row->GetTransform().ChildCount(), 2);
}

TEST_F(LevelsMapTest, TheMapStartsHiddenFadesInOnTheStartHookAndOutOnTheTutorialHook) {
  Biome& biome = MakeBiome("Forest", 3);
  levels().biomes = {&biome};
  LevelsMapView& view = MakeMap();
  engine::CanvasGroup& group = *view.canvasGroup;
  EXPECT_EQ(group.GetAlpha(), 0.0f);
  EXPECT_FALSE(group.GetSceneObject().IsActiveSelf());

  ShowFor(view, 1, 2);
  EXPECT_TRUE(group.GetSceneObject().IsActiveSelf());
  // Caught partway through the fade-in, which must be finished by 0.15 seconds.
  Seconds(0.05);
  EXPECT_GT(group.GetAlpha(), 0.0f);
  EXPECT_LT(group.GetAlpha(), 1.0f);
  Seconds(0.1);
  EXPECT_EQ(group.GetAlpha(), 1.0f);

  LevelsMap::HideMapOnLevelTutorEnd hide(&view);
  hide.Handle();
  // Hiding only starts the fade; the panel stays active until alpha reaches 0, since switching it
  // off now would cut the fade short.
  EXPECT_TRUE(group.GetSceneObject().IsActiveSelf());
  Seconds(0.15);
  EXPECT_EQ(group.GetAlpha(), 0.0f);
  EXPECT_FALSE(group.GetSceneObject().IsActiveSelf());

  // Shown again while a fade-out runs: the map stays up.
  view.Show();
  Seconds(0.15);
  hide.Handle();
  Seconds(0.03);
  // Interrupts the fade-out after 0.03 seconds. If that fade could still finish, it would switch
  // the panel off, and the wait below is long enough for this to show.
  view.Show();
  Seconds(0.2);
  EXPECT_TRUE(group.GetSceneObject().IsActiveSelf());
  EXPECT_EQ(group.GetAlpha(), 1.0f);
}

TEST_F(LevelsMapTest, AnAuthoredMapFillsItsRowFromTheMarkerTemplateFile) {
  const int index = Eng().AddSceneSource(engine::AssetLibrary::FileSceneSource(
      "Map", testing_support::SourceDir() + "/tests/game/ui/content/map_scene.json"));
  Eng().LoadSceneNow(index);
  // The message is built only when the assertion fails, so front() is not called on an empty list.
  ASSERT_TRUE(Errors().empty()) << Errors().front();
  auto& view = Find<LevelsMapView>("Map");
  // The scene holds one marker, so a biome of four levels needs three more copies of the template.
  ASSERT_EQ(view.currentItems.size(), 1u);
  // MakeMap is not used here, so the test itself runs the first frame, which hides the panel.
  Frames(1);
  EXPECT_FALSE(view.canvasGroup->GetSceneObject().IsActiveSelf());

  Biome& biome = MakeBiome("Forest", 4, {3});
  levels().biomes = {&biome};
  ShowFor(view, 1, 2);
  ASSERT_EQ(view.currentItems.size(), 4u);
  const engine::Transform& items = *view.mapRoot;
  EXPECT_EQ(items.ChildCount(), 4);
  // These colours come from the marker file, not from the fixture's constants: index 1 gives one
  // complete, one current and two to come.
  EXPECT_EQ(Colors(view),
            (std::vector<Color>{
                {0, 1, 0, 1}, {1, 0.8f, 0, 1}, {0.4f, 0.4f, 0.4f, 1}, {0.4f, 0.4f, 0.4f, 1}}));
  EXPECT_EQ(Badges(view, false), (std::vector<bool>{false, false, false, true}));
  // Each copy's badges are its own children, not the template's.
  EXPECT_TRUE(view.currentItems[3]->bossMarker->GetTransform().IsChildOf(
      view.currentItems[3]->GetTransform()));
  EXPECT_EQ(view.levelText->GetText(), "level 2");
  EXPECT_TRUE(view.canvasGroup->GetSceneObject().IsActiveSelf());
}

}  // namespace
}  // namespace game_ui_test
