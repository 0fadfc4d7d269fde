// The tutorial overlay and the link that a level reaches it through: the pointer shown and
// tracked on the first level, the bypass on later levels, the tap reaching only links that are
// enabled and active (once each), and the player's shot that the first level may fire.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/rect_transform.h"
#include "engine/reflect/type_registry.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "game/injection/injector.h"
#include "game/level_flow/progress_holder.h"
#include "game/scenario/tutorial.h"
#include "game/scenario/tutorial_link.h"
#include "tests/support/engine_test.h"
#include "tests/support/player_rig.h"
#include "tests/support/shoot_target_double.h"

namespace {

using SplineScenario::TutorialLink;

class TutorialLinkTest : public testing_support::EngineTest {
 protected:
  TutorialLinkTest() {
    kantrel::Injector::ResetForTesting();
    rig = testing_support::BuildPlayerRig(Eng());
    rig.weapon->AmmoChanged.Subscribe([this](int left) { ammoReports.push_back(left); });
    progress->SetCurrentGlobalLevelIndex(1);
    kantrel::Injector::Bind<Velmora::Leveling::ProgressHolder>(progress);

    engine::SceneObject& cameraObject = Create("MainCamera");
    cameraObject.SetTag(engine::Camera::kMainCameraTag);
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    camera = &cameraObject.AddComponent<engine::Camera>();
    enemy = &Create("Enemy");
    enemy->GetTransform().SetPosition({1, 2, 5});
    enemy->AddComponent<testing_support::ShootTargetDouble>();
  }
  ~TutorialLinkTest() override {
    engine_.reset();
    kantrel::Injector::ResetForTesting();
  }

  /// A full-screen overlay on a canvas with a pointer child and its animation; bound in the
  /// container. `authoredActive` false: the overlay object is inactive before it ever wakes.
  Ui::Tutorial& MakeOverlay(bool authoredActive = true) {
    engine::SceneObject& canvas = Eng().CreateObject("Canvas", true);
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject& overlay = Eng().CreateObject("Overlay", true);
    overlay.SetActive(false);
    overlay.GetTransform().SetParent(&canvas.GetTransform(), false);
    auto& rect = static_cast<engine::RectTransform&>(overlay.GetTransform());
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    overlay.AddComponent<engine::Image>();
    auto& tutorial = overlay.AddComponent<Ui::Tutorial>();
    engine::SceneObject& pointer = Eng().CreateObject("Pointer", true);
    pointer.GetTransform().SetParent(&overlay.GetTransform(), false);
    tutorial.pointer = &static_cast<engine::RectTransform&>(pointer.GetTransform());
    auto& anim = pointer.AddComponent<engine::tween::TweenAnimation>();
    anim.endValue = {1.2f, 1.2f, 1};
    anim.loops = -1;
    anim.loopType = engine::tween::LoopType::Yoyo;
    anim.autoPlay = false;
    tutorial.anim = &anim;
    if (authoredActive) overlay.SetActive(true);
    kantrel::Injector::Bind<Ui::Tutorial>(&tutorial);
    return tutorial;
  }
  /// A link that notes its listeners' calls as "<name> show", "<name> done", "<name> bypass".
  TutorialLink& MakeLink(const std::string& name) {
    engine::SceneObject& object = Create(name);
    object.SetActive(false);
    auto& link = object.AddComponent<TutorialLink>();
    link.show.AddListener([this, name] { journal.push_back(name + " show"); });
    link.done.AddListener([this, name] { journal.push_back(name + " done"); });
    link.bypass.AddListener([this, name] { journal.push_back(name + " bypass"); });
    object.SetActive(true);  // wakes and injects itself
    return link;
  }
  engine::Vec2 PointerScreen(const Ui::Tutorial& tutorial) {
    return tutorial.pointer->GetScreenPosition();
  }
  engine::Vec2 ScreenOf(const engine::SceneObject& object) {
    const engine::Vec3 p = camera->WorldToScreenPoint(object.GetTransform().GetPosition());
    return {p.x, p.y};
  }
  void Tap() {
    engine::EventSystem::Current().QueueTap({100, 100});
    Frames(1);
  }
  bool Shown(const Ui::Tutorial& tutorial) { return tutorial.GetSceneObject().IsActiveSelf(); }

  testing_support::PlayerRig rig;
  std::shared_ptr<Velmora::Leveling::ProgressHolder> progress =
      std::make_shared<Velmora::Leveling::ProgressHolder>(0, 10);
  engine::Camera* camera = nullptr;
  engine::SceneObject* enemy = nullptr;
  std::vector<std::string> journal;
  std::vector<int> ammoReports;
};

TEST_F(TutorialLinkTest, OnTheFirstLevelShowPointsTheOverlayAndItsTapEndsTheLinkOnce) {
  Ui::Tutorial& tutorial = MakeOverlay();
  EXPECT_FALSE(Shown(tutorial));  // hidden at its wake-up
  TutorialLink& link = MakeLink("Link");
  EXPECT_EQ(link.GetTutorial(), &tutorial);
  EXPECT_EQ(link.Actor(), rig.player);
  EXPECT_EQ(link.Progress(), progress);

  // As an authored callback calls it, with the enemy's object.
  ASSERT_TRUE(engine::TypeRegistry::Global().InvokeMethod(link, "Show",
                                                          engine::Ref<engine::Object>(enemy)));
  EXPECT_EQ(journal, std::vector<std::string>{"Link show"});
  EXPECT_TRUE(Shown(tutorial));
  EXPECT_EQ(tutorial.target.Get(), &enemy->GetTransform());
  EXPECT_TRUE(tutorial.anim->GetTween().IsPlaying());
  const engine::Vec2 at = PointerScreen(tutorial);
  EXPECT_NEAR(at.x, ScreenOf(*enemy).x, 1e-3f);
  EXPECT_NEAR(at.y, ScreenOf(*enemy).y, 1e-3f);

  enemy->GetTransform().SetPosition({-2, 0, 5});  // the pointer follows after the update
  Frames(1);
  EXPECT_NEAR(PointerScreen(tutorial).x, ScreenOf(*enemy).x, 1e-3f);
  EXPECT_NEAR(PointerScreen(tutorial).y, ScreenOf(*enemy).y, 1e-3f);

  Tap();
  EXPECT_EQ(journal, (std::vector<std::string>{"Link show", "Link done"}));
  EXPECT_FALSE(Shown(tutorial));
  EXPECT_EQ(tutorial.target.Get(), nullptr);
  EXPECT_FALSE(link.IsEnabled());
  EXPECT_EQ(tutorial.Done.Count(), 0);

  // The spent link still shows the overlay, but answers no further tap.
  link.Show(&enemy->GetTransform());
  Tap();
  EXPECT_EQ(journal, (std::vector<std::string>{"Link show", "Link done", "Link show"}));
  EXPECT_FALSE(Shown(tutorial));
}

TEST_F(TutorialLinkTest, OnLaterLevelsShowOnlyBypassesAndTheShootHackFiresNothing) {
  Ui::Tutorial& tutorial = MakeOverlay();
  TutorialLink& link = MakeLink("Link");
  Frames(1);
  progress->SetCurrentGlobalLevelIndex(2);
  link.Show(&enemy->GetTransform());
  EXPECT_EQ(journal, std::vector<std::string>{"Link bypass"});
  EXPECT_FALSE(Shown(tutorial));
  EXPECT_EQ(tutorial.target.Get(), nullptr);

  link.PlayerShootHack(&enemy->GetTransform());
  Frames(3);
  EXPECT_TRUE(ammoReports.empty());

  // The first level: a disabled player fires nothing, an enabled one fires at the target.
  progress->SetCurrentGlobalLevelIndex(1);
  rig.player->SetEnabled(false);
  link.PlayerShootHack(&enemy->GetTransform());
  Frames(3);
  EXPECT_TRUE(ammoReports.empty());
  rig.player->SetEnabled(true);
  ASSERT_TRUE(engine::TypeRegistry::Global().InvokeMethod(link, "PlayerShootHack",
                                                          engine::Ref<engine::Object>(enemy)));
  Frames(3);
  EXPECT_EQ(ammoReports, std::vector<int>{7});
  EXPECT_EQ(rig.solver->Target(), &enemy->GetTransform());
}

TEST_F(TutorialLinkTest, ATapWhileALinkIsInactiveOrDisabledLeavesItListeningForALaterOne) {
  Ui::Tutorial& tutorial = MakeOverlay();
  TutorialLink& first = MakeLink("First");
  TutorialLink& asleep = MakeLink("Asleep");
  TutorialLink& off = MakeLink("Off");
  asleep.GetSceneObject().SetActive(false);
  off.SetEnabled(false);
  EXPECT_EQ(tutorial.Done.Count(), 3);

  first.Show(&enemy->GetTransform());
  Tap();
  EXPECT_EQ(journal, (std::vector<std::string>{"First show", "First done"}));
  EXPECT_EQ(tutorial.Done.Count(), 2);

  asleep.GetSceneObject().SetActive(true);
  asleep.Show(&enemy->GetTransform());
  Tap();
  EXPECT_EQ(journal.back(), "Asleep done");
  EXPECT_FALSE(asleep.IsEnabled());
  EXPECT_EQ(tutorial.Done.Count(), 1);  // the disabled one still listens

  off.SetEnabled(true);
  off.Show(&enemy->GetTransform());
  Tap();
  EXPECT_EQ(journal.back(), "Off done");
  EXPECT_EQ(tutorial.Done.Count(), 0);
}

TEST_F(TutorialLinkTest, WithoutAMainCameraThePointerKeepsItsLastPlacement) {
  Ui::Tutorial& tutorial = MakeOverlay();
  tutorial.Point(&enemy->GetTransform());
  const engine::Vec2 placed = PointerScreen(tutorial);
  camera->SetEnabled(false);
  ASSERT_EQ(engine::Camera::Main(), nullptr);
  enemy->GetTransform().SetPosition({3, -1, 8});
  Frames(2);
  EXPECT_EQ(PointerScreen(tutorial), placed);
  // Pointing anew without a camera shows the overlay and leaves the pointer where it was.
  tutorial.Point(&rig.player->GetTransform());
  EXPECT_TRUE(Shown(tutorial));
  EXPECT_EQ(PointerScreen(tutorial), placed);
}

TEST_F(TutorialLinkTest,
       PointingAtNothingShowsNothingAndAnOverlayAuthoredInactiveShowsAtItsFirstPoint) {
  Ui::Tutorial& shown = MakeOverlay();
  shown.Point(nullptr);
  EXPECT_FALSE(Shown(shown));
  EXPECT_EQ(shown.target.Get(), nullptr);

  // An overlay that is inactive in the scene wakes inside Point's activation: it stays up.
  Ui::Tutorial& late = MakeOverlay(false);
  late.Point(&enemy->GetTransform());
  EXPECT_TRUE(Shown(late));
  EXPECT_NEAR(PointerScreen(late).x, ScreenOf(*enemy).x, 1e-3f);
  Tap();
  EXPECT_FALSE(Shown(late));
}

}  // namespace
