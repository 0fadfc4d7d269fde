#pragma once
// AutoplayBot: plays the game as a person would. Before every frame it looks at the screen as the
// last frame left it (PlayerView) and queues at most one tap through the UI event system, exactly
// where a finger would land; it never calls game code that a tap would not reach. What it does,
// first things first:
//   1. the consent window: taps accept when told to consent, else its "not now" button (a window
//      without one is left alone);
//   2. the win and fail screens: taps their close button (after a win it visits the shop next,
//      or with the chances its settings give);
//   3. the shop, after a win: opens it, buys in screen order every locked offer whose price
//      label is at most the coin label, equips the last one bought, closes it;
//   4. the tutorial screen and the tutorial overlay (at its pointer);
//   5. fights: taps the screen point of a target that it sees through the live camera while a
//      tap there reaches the tap-to-shoot surface.
// A screen element is tapped once it has been on the screen for a moment (as long as reading it
// takes). In fights the skill (0 to 1) sets how soon after it first sees an enemy the bot taps,
// how often it taps and how often it misses (a miss lands well beside the target); at skill 1 it
// reacts fast and never misses, at 0 it does not tap in fights at all. Every random choice comes
// from its own engine::Random, seeded once, so a run is a pure function of the seed.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "app/bot/player_view.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/random.h"
#include "game/weapons/weapon_ability.h"

namespace Framework::UI {
class CurrencyView;
}
namespace Frameworks::PrivacyPolicy {
class ConsentWindow;
}
namespace Ui {
class LevelEndScreen;
class ShopButton;
class ShopWindow;
class TutorScreen;
class Tutorial;
}  // namespace Ui
class TapToShootHandler;

namespace app {

class AutoplayBot {
 public:
  struct Settings {
    /// 0 to 1.
    double skill = 1.0;
    /// Whether to accept the privacy policy when the consent window shows.
    bool consent = false;
    std::uint64_t seed = 1;
    /// Chances that the bot visits the shop in the lobby after a won level (and at the start of
    /// a run that has coins to spend, as a game going on from a save may), and after a lost one.
    double shopAfterWin = 1.0;
    double shopAfterLoss = 0.0;
  };

  /// Seconds a screen element shows before the bot taps it (plus up to kReadJitter).
  static constexpr double kReadSeconds = 0.3;
  static constexpr double kReadJitter = 0.2;
  /// Seconds before the same enemy is tapped again (a shot's flight and fall).
  static constexpr double kRetapSeconds = 0.6;

  AutoplayBot(engine::Engine& engine, Settings settings);

  /// Looks at the screen and queues at most one tap for the next frame. `sceneLoads` is the
  /// engine's count of loaded scenes: what the bot remembers of a scene ends with it.
  void Look(int sceneLoads);

  /// Changes the skill from the next look on (0 to 1).
  void SetSkill(double skill) { settings_.skill = skill; }
  double Skill() const { return settings_.skill; }

  /// Taps queued so far.
  int Taps() const { return taps_; }

  // How the skill plays out in fights (exposed for the documentation and the tests).
  /// Seconds from first seeing an enemy to the first tap at it, before jitter.
  static double ReactionSeconds(double skill);
  /// Seconds between two taps in a fight, before jitter.
  static double TapIntervalSeconds(double skill);
  /// Chance that a tap in a fight misses.
  static double MissChance(double skill);

 private:
  enum class ShopVisit { None, Due, Open, Buying, Equip, Close };
  /// The screen pieces the bot looks at, found again whenever the hierarchy has changed.
  struct Screens {
    std::vector<engine::Ref<Frameworks::PrivacyPolicy::ConsentWindow>> consent;
    std::vector<engine::Ref<Ui::LevelEndScreen>> endScreens;
    engine::Ref<Ui::ShopWindow> shop;
    std::vector<engine::Ref<Ui::TutorScreen>> tutorScreens;
    std::vector<engine::Ref<Ui::Tutorial>> tutorials;
    engine::Ref<TapToShootHandler> tapSurface;
    std::vector<engine::Ref<Framework::UI::CurrencyView>> coinViews;
  };
  struct Sighting {
    double since = 0;
    double lastSeen = 0;
    double reaction = 0;
    double lastTap = -1e9;
  };

  void NewScene();
  /// True with `chance`; draws from the generator only for a chance strictly between 0 and 1.
  bool Draw(double chance);
  /// Finds the screen pieces again when the scene's hierarchy has changed since the last look.
  void FindScreens(engine::Scene& scene);
  void Tap(const engine::Vec2& point);
  /// True while `element` is being read: seen, still showing, its reading time not over (the
  /// look need not find where to tap it yet).
  bool Reading(const engine::SceneObject& element) const;
  /// Taps `point` once `element` has shown for its reading time. True while the element is
  /// there to attend to (tapped now or waited for).
  bool TapWhenRead(const engine::SceneObject& element, std::optional<engine::Vec2> point);

  bool AnswerConsent();
  bool CloseEndScreens();
  bool VisitShop();
  bool TapTutorScreen();
  bool FollowTutorial();
  void Fight();

  std::optional<int> CoinsShown() const;
  std::vector<Ui::ShopButton*> OffersOnScreen(const Ui::ShopWindow& shop) const;

  engine::Engine& engine_;
  Settings settings_;
  engine::Random random_;
  PlayerView view_;
  static constexpr std::uint64_t kNoRevision = ~std::uint64_t{0};
  static constexpr double kScreensSeconds = 2.0;
  Screens screens_;
  std::uint64_t screensRevision_ = kNoRevision;
  double screensFoundAt_ = 0;
  int sceneLoads_ = -1;
  double now_ = 0;
  int taps_ = 0;

  std::map<int, double> readSince_;    // screen elements by instance id
  std::map<int, Sighting> sightings_;  // enemies and props by instance id
  double nextFightTap_ = 0;

  bool wonLastLevel_ = false;
  // The first scene of the run: its shop visit is made only when coins show.
  bool startOfRun_ = true;
  int scenesSeen_ = 0;
  ShopVisit shop_ = ShopVisit::None;
  double shopStep_ = 0;  // when the shop visit's current step began
  int coins_ = 0;
  std::optional<Weapon::Ammo::WeaponAbility> buying_;
  int buyingPrice_ = 0;
  std::vector<Weapon::Ammo::WeaponAbility> bought_;
};

}  // namespace app
