#include "app/observer/run_observer.h"

#include <algorithm>
#include <any>
#include <typeindex>

#include "engine/core/component_cast.h"
#include "engine/core/hierarchy_path.h"
#include "engine/core/object_placed.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_registry.h"
#include "engine/services/file_analytics_service.h"
#include "engine/services/services.h"
#include "game/analytics/analytics_init.h"
#include "game/enemies/boss_enemy.h"
#include "game/enemies/generic_enemy.h"
#include "game/enemies/spline_enemy.h"
#include "game/injection/injector.h"
#include "game/player/player_character.h"
#include "game/ui/shop_window.h"
#include "game/weapons/shoot_target.h"
#include "game/weapons/tap_to_shoot_handler.h"

namespace app {
namespace {

using Json = nlohmann::ordered_json;
using Weapon::Ammo::WeaponAbility;

double Now() {
  const engine::Engine* engine = engine::Engine::TryCurrent();
  return engine != nullptr ? engine->GetClock().realTime : 0.0;
}

// The plain object the composition root bound under T, or null.
template <class T>
std::shared_ptr<T> Bound() {
  if (!kantrel::Injector::IsBound(std::type_index(typeid(T)))) return nullptr;
  const engine::BoundValue value = kantrel::Injector::GetDependencyFor(std::type_index(typeid(T)));
  const auto* held = std::any_cast<std::shared_ptr<T>>(&value);
  return held != nullptr ? *held : nullptr;
}

std::string PathOf(const IShootTarget& target) {
  const auto* component = dynamic_cast<const engine::Component*>(&target);
  return component != nullptr ? engine::HierarchyPath(component->GetSceneObject()) : "?";
}

}  // namespace

RunObserver::RunObserver(Sink sink) : sink_(std::move(sink)) {
  consent_ = AnalyticsInit::HasConsent();
  engine::Services::SetAnalyticsListener(
      [this](const std::string& name, const engine::AnalyticsParameters& parameters) {
        OnAnalytics(name, parameters);
      });
  placedSubscription_ = engine::ObjectPlaced().Subscribe(
      [this](engine::SceneObject& object) { placed_.emplace_back(&object); });
}

RunObserver::~RunObserver() {
  engine::Services::SetAnalyticsListener({});
  engine::ObjectPlaced().Unsubscribe(placedSubscription_);
  if (wallet_) wallet_->CurrencyChange.Unsubscribe(walletSubscription_);
  if (abilities_) abilities_->ValueChanged().Unsubscribe(abilitiesSubscription_);
}

void RunObserver::Note(const std::string& event, Json fields) {
  Emit(event, std::move(fields));
}

void RunObserver::Emit(const std::string& event, Json fields) {
  if (sink_) sink_(TranscriptEntry{Now(), event, std::move(fields)});
}

void RunObserver::OnAnalytics(const std::string& name,
                              const engine::AnalyticsParameters& parameters) {
  if (name != "level_start" && name != "level_finish") return;
  Json fields = engine::FileAnalyticsService::ParametersJson(parameters);
  if (name == "level_start") {
    progress_.started = true;
    progress_.playing = true;
    progress_.levelNumber = fields.value("level_number", 0);
    progress_.levelName = fields.value("level_name", std::string());
    levelStartedAt_ = Now();
  } else if (!endedInScene_) {
    // A level reported twice (two hits on the character) still ends once.
    endedInScene_ = true;
    ++levelEnds_;
    progress_.playing = false;
    levelEndedAt_ = Now();
  }
  Emit(name, std::move(fields));
}

RunObserver::Progress RunObserver::CurrentProgress() const {
  Progress now = progress_;
  now.secondsPlayed = (progress_.playing ? Now() : levelEndedAt_) - levelStartedAt_;
  if (!progress_.started) now.secondsPlayed = 0;
  now.enemiesLeft = 0;
  for (const engine::Ref<Enemy::BaseEnemy>& ref : enemies_)
    if (const Enemy::BaseEnemy* enemy = ref.Get(); enemy != nullptr && !enemy->IsDead())
      ++now.enemiesLeft;
  return now;
}

void RunObserver::AfterFrame(engine::Engine& engine, int sceneLoads) {
  if (sceneLoads != sceneLoads_) {
    sceneLoads_ = sceneLoads;
    AttachToScene(engine.GetActiveScene());
  }
  // Spawned level copies, enemies and bullets are placed in the scene; a quiet frame costs
  // nothing.
  if (!placed_.empty()) ScanPlaced(engine.GetActiveScene());
  if (!consent_ && AnalyticsInit::HasConsent()) {
    consent_ = true;
    Emit("consent", Json::object());
  }
}

void RunObserver::AttachToScene(engine::Scene& scene) {
  endedInScene_ = false;
  followed_.clear();
  followedEnemies_.clear();
  enemies_.clear();

  // The composition root of the new scene has bound fresh holders that read the save again.
  if (wallet_) wallet_->CurrencyChange.Unsubscribe(walletSubscription_);
  wallet_ = Bound<Velmora::CurrencyHolder::CurrencyHolder>();
  if (wallet_) {
    coins_ = wallet_->Currency();
    walletSubscription_ = wallet_->CurrencyChange.Subscribe([this](std::int32_t coins) {
      const std::int32_t change = coins - coins_;
      coins_ = coins;
      Emit("coins", Json{{"coins", coins}, {"change", change}});
    });
  }
  if (abilities_) abilities_->ValueChanged().Unsubscribe(abilitiesSubscription_);
  abilities_ = Bound<AbilitiesHolder>();
  if (abilities_) {
    owned_ = abilities_->OwnSkills();
    equipped_ = abilities_->CurrentSkill();
    abilitiesSubscription_ = abilities_->ValueChanged().Subscribe([this] { OnAbilitiesChanged(); });
  }
  prices_.clear();
  for (const Ui::ShopWindow* shop : scene.FindComponents<Ui::ShopWindow>())
    if (const Ui::SkillsBank* bank = shop->skillsBank.Get())
      for (const auto& [ability, info] : bank->GetSkills())
        prices_.emplace_back(ability, info.cost);
  Scan(scene);
}

bool RunObserver::Follow(const engine::Object& object) {
  return followed_.insert(object.GetInstanceId()).second;
}

void RunObserver::Scan(engine::Scene& scene) {
  // The whole scene is walked: what was placed before needs no second walk.
  placed_.clear();
  for (const engine::SceneObject* root : scene.GetRootObjects()) FollowSubtree(*root);
}

void RunObserver::ScanPlaced(engine::Scene& scene) {
  // Following subscribes to the game's events, which places nothing; swapped out all the same,
  // so that an object placed meanwhile waits for the next frame instead of changing this list.
  std::vector<engine::Ref<engine::SceneObject>> placed;
  placed.swap(placed_);
  // An object destroyed since it was placed reads as empty; one placed in a scene that is not
  // the active one is not followed, as a walk of the active scene would not find it. An object
  // placed inside another placed one is walked twice: following an object twice does nothing.
  for (const engine::Ref<engine::SceneObject>& ref : placed)
    if (const engine::SceneObject* object = ref.Get();
        object != nullptr && object->GetScene() == &scene)
      FollowSubtree(*object);
}

void RunObserver::FollowSubtree(const engine::SceneObject& object) {
  // The three kinds followed, in one walk, in hierarchy order.
  for (const auto& owned : object.Components()) {
    engine::Component* component = owned.get();
    if (auto* handler = engine::ComponentCast<TapToShootHandler>(component)) FollowShots(*handler);
    if (auto* target = engine::ComponentCast<IShootTarget>(component))
      FollowHits(*component, *target);
    if (auto* enemy = engine::ComponentCast<Enemy::BaseEnemy>(component)) FollowDeath(*enemy);
  }
  for (const engine::Transform* child : object.GetTransform().Children())
    FollowSubtree(child->GetSceneObject());
}

void RunObserver::FollowShots(TapToShootHandler& handler) {
  if (!Follow(handler)) return;
  handler.Shot.Subscribe([this](IShootTarget& target) {
    Emit("shot", Json{{"target", PathOf(target)}});
  });
  handler.ShotNowhere.Subscribe([this](engine::Vec3, float) { Emit("shot", Json::object()); });
}

void RunObserver::FollowHits(const engine::Component& component, IShootTarget& target) {
  if (!Follow(component)) return;
  if (engine::ComponentCast<PlayerCharacter>(&component) != nullptr) {
    target.OnTriggered().Subscribe(
        [this](Weapon::WeaponHit) { Emit("player_hit", Json::object()); });
    return;
  }
  const std::string path = PathOf(target);
  target.OnTriggered().Subscribe([this, path](Weapon::WeaponHit) {
    Emit("hit", Json{{"target", path}});
  });
}

void RunObserver::FollowDeath(Enemy::BaseEnemy& enemy) {
  // An enemy is a shoot target's owner, never a target itself, so its id is free here.
  if (!followedEnemies_.insert(enemy.GetInstanceId()).second) return;
  enemies_.emplace_back(&enemy);
  const std::string path = engine::HierarchyPath(enemy.GetSceneObject());
  // Every kind of enemy raises Died once.
  enemy.Died.Subscribe([this, path](Enemy::BaseEnemy&) { Emit("death", Json{{"enemy", path}}); });
  if (auto* boss = dynamic_cast<Enemy::BossEnemy*>(&enemy))
    boss->HitPackEnd.Subscribe([this, path](Enemy::BossEnemy&) {
      if (feedbackSink_)
        feedbackSink_(TranscriptEntry{Now(), "boss_phase_end", Json{{"enemy", path}}});
    });
}

void RunObserver::OnAbilitiesChanged() {
  if (!abilities_) return;
  for (const WeaponAbility ability : abilities_->OwnSkills()) {
    if (std::find(owned_.begin(), owned_.end(), ability) != owned_.end()) continue;
    owned_.push_back(ability);
    Json fields{{"ability", engine::EnumValueName(ability)}};
    const auto price = std::find_if(prices_.begin(), prices_.end(), [ability](const auto& offer) {
      return offer.first == ability;
    });
    if (price != prices_.end()) fields["price"] = price->second;
    fields["coins"] = wallet_ ? wallet_->Currency() : coins_;
    Emit("purchase", std::move(fields));
  }
  if (abilities_->CurrentSkill() != equipped_) {
    equipped_ = abilities_->CurrentSkill();
    Emit("equip", Json{{"ability", engine::EnumValueName(equipped_)}});
  }
}

}  // namespace app
