#pragma once
// RunObserver: describes a run while it plays, for the transcript and the progress line. It sees
// the analytics events before the consent gate (so a run without consent still shows its levels),
// the wallet and the abilities holder that the scene's composition root bound, and the events of
// the scene's tap handler, shoot targets and enemies.
//
// It changes nothing in the game. It stays away from the events whose listeners change what the
// game does: a weapon's AmmoChanged (bullets are counted only while someone listens), the
// tutorial screen's OnComplete and the level reports.
//
// Call AfterFrame after every frame; it follows scene reloads and objects spawned meanwhile: a
// scene load is walked whole, and after that only the objects placed in the scene since the last
// frame are walked (engine::ObjectPlaced tells which), so a frame that spawns or destroys bullets
// costs what they cost, not a walk of the scene. The observer must outlive the engine it watches
// (the subscriptions it leaves in the scene call it).

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/observer/transcript.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/runtime/engine.h"
#include "engine/services/analytics_value.h"
#include "game/enemies/base_enemy.h"
#include "game/player_data/abilities_holder.h"
#include "game/player_data/currency_holder.h"
#include "game/weapons/shoot_target.h"

class TapToShootHandler;

namespace app {

class RunObserver {
 public:
  using Sink = std::function<void(const TranscriptEntry&)>;

  /// What the progress line shows.
  struct Progress {
    /// False before the first level start.
    bool started = false;
    int levelNumber = 0;
    std::string levelName;
    /// Game seconds since the level started (until it ended).
    double secondsPlayed = 0;
    int enemiesLeft = 0;
    /// True from the level's start to its end.
    bool playing = false;
  };

  /// Reports every entry to `sink` and installs the analytics listener (removed again when the
  /// observer is destroyed).
  explicit RunObserver(Sink sink);
  ~RunObserver();
  RunObserver(const RunObserver&) = delete;
  RunObserver& operator=(const RunObserver&) = delete;

  /// Reports the entries that only the sound and the screen's feedback follow and no transcript
  /// writes to `sink`: "boss_phase_end" (field "enemy", the boss's path) when a boss's phase
  /// ends. Empty (the default) reports none.
  void SetFeedbackSink(Sink sink) { feedbackSink_ = std::move(sink); }

  /// Reports an entry of the run itself ("run", "stop") at the current game time.
  void Note(const std::string& event, nlohmann::ordered_json fields);
  /// Follows the engine's scene: `sceneLoads` is the engine's count of loaded scenes, which tells
  /// a reload from the same scene.
  void AfterFrame(engine::Engine& engine, int sceneLoads);

  /// Levels ended so far: scene loads in which "level_finish" was sent (a level reported twice
  /// sends it twice).
  int LevelEnds() const { return levelEnds_; }
  Progress CurrentProgress() const;

 private:
  void Emit(const std::string& event, nlohmann::ordered_json fields);
  void OnAnalytics(const std::string& name, const engine::AnalyticsParameters& parameters);
  void AttachToScene(engine::Scene& scene);
  void Scan(engine::Scene& scene);
  void ScanPlaced(engine::Scene& scene);
  void FollowSubtree(const engine::SceneObject& object);
  void FollowShots(TapToShootHandler& handler);
  void FollowHits(const engine::Component& component, IShootTarget& target);
  void FollowDeath(Enemy::BaseEnemy& enemy);
  bool Follow(const engine::Object& object);
  void OnAbilitiesChanged();

  Sink sink_;
  Sink feedbackSink_;
  int levelEnds_ = 0;
  Progress progress_;
  double levelStartedAt_ = 0;
  double levelEndedAt_ = 0;
  bool consent_ = false;
  bool endedInScene_ = false;

  int sceneLoads_ = 0;
  // Objects placed in a scene since the last walk (subtrees to walk at the next frame's end).
  std::vector<engine::Ref<engine::SceneObject>> placed_;
  engine::Subscription placedSubscription_;
  std::set<int> followed_;  // instance ids of the tap handlers and targets subscribed to
  std::set<int> followedEnemies_;
  std::vector<engine::Ref<Enemy::BaseEnemy>> enemies_;

  std::shared_ptr<Velmora::CurrencyHolder::CurrencyHolder> wallet_;
  engine::Subscription walletSubscription_;
  std::int32_t coins_ = 0;
  std::shared_ptr<AbilitiesHolder> abilities_;
  engine::Subscription abilitiesSubscription_;
  std::vector<Weapon::Ammo::WeaponAbility> owned_;
  Weapon::Ammo::WeaponAbility equipped_ = Weapon::Ammo::WeaponAbility::Default;
  std::vector<std::pair<Weapon::Ammo::WeaponAbility, std::int32_t>> prices_;
};

}  // namespace app
