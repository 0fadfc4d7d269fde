/*
 * Turns what the screen shows into at most one queued tap per look. Look sets the time, resets the
 * per-scene memory when the load count changes, refreshes the view and the found screen pieces,
 * then asks the handlers in a fixed order; the first that returns true ends the look, so fights
 * come last. The UI handlers share TapWhenRead, which returns true both while waiting and when
 * tapping, so code that must know whether a tap went out compares taps_ before and after. The shop
 * visit is a state machine spread over many looks.
 */
#include "app/bot/autoplay_bot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/component_cast.h"
#include "engine/core/hierarchy_revision.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "game/analytics/consent_window.h"
#include "game/scenario/tutorial.h"
#include "game/ui/currency_view.h"
#include "game/ui/level_fail_screen.h"
#include "game/ui/level_win_screen.h"
#include "game/ui/shop_button.h"
#include "game/ui/shop_window.h"
#include "game/ui/tutor_screen.h"
#include "game/weapons/tap_to_shoot_handler.h"

namespace app {
namespace {

// Seconds a shop step may wait for what it expects to show before the visit is given up.
constexpr double kShopPatience = 3.0;

// A whole number as a label shows it, or nothing.
std::optional<int> NumberIn(const engine::Text* label) {
  if (label == nullptr || !label->GetSceneObject().IsActiveInHierarchy()) return std::nullopt;
  const std::string& text = label->text;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  while (begin < end && *begin == ' ') ++begin;
  int value = 0;
  // Parsing stops at the first character that cannot belong to the number, so "250 x" gives 250.
  // Text that starts with something else, or a value too big for int, gives nothing.
  const auto [stop, error] = std::from_chars(begin, end, value);
  if (error != std::errc() || stop == begin) return std::nullopt;
  return value;
}

engine::Vec2 CentreOf(const engine::SceneObject& object) {
  const auto* rect = engine::ComponentCast<const engine::RectTransform>(&object.GetTransform());
  return rect != nullptr ? rect->GetScreenRect().Center() : engine::Vec2(0.0f);
}

}  // namespace

double AutoplayBot::ReactionSeconds(double skill) {
  // Linear in the skill: 0.12 s at 1, 0.82 s at 0.5, 1.52 s at 0.
  return 0.12 + 1.4 * (1.0 - skill);
}
double AutoplayBot::TapIntervalSeconds(double skill) {
  return 0.15 + 0.6 * (1.0 - skill);
}
double AutoplayBot::MissChance(double skill) {
  // Exactly 0 at skill 1; 0.35 at skill 0.5.
  return 0.7 * (1.0 - skill);
}

AutoplayBot::AutoplayBot(engine::Engine& engine, Settings settings)
    : engine_(engine), settings_(settings), random_(settings.seed), view_(engine) {}

void AutoplayBot::FindScreens(engine::Scene& scene) {
  // Screens are the scene's own; what spawns during play (bullets, effects) changes the
  // hierarchy often, so a changed hierarchy is looked through at most every kScreensSeconds.
  if (screensRevision_ == engine::HierarchyRevision()) return;
  // The stored revision stays old on this return, so the change is still noticed once the wait is
  // over. After NewScene kNoRevision skips the wait.
  if (screensRevision_ != kNoRevision && now_ - screensFoundAt_ < kScreensSeconds) return;
  screensRevision_ = engine::HierarchyRevision();
  screensFoundAt_ = now_;
  screens_ = Screens{};
  // One walk over the scene for every kind of piece.
  for (const engine::SceneObject* object : scene.AllObjects()) {
    for (const auto& owned : object->Components()) {
      engine::Component* c = owned.get();
      // A component goes to the first kind it fits; of shop windows and tap surfaces only the
      // first one met is kept. A piece may be destroyed before the next walk, hence the null
      // checks where the Refs are read.
      if (auto* w = engine::ComponentCast<Frameworks::PrivacyPolicy::ConsentWindow>(c))
        screens_.consent.emplace_back(w);
      else if (auto* e = engine::ComponentCast<Ui::LevelEndScreen>(c))
        screens_.endScreens.emplace_back(e);
      else if (auto* shop = engine::ComponentCast<Ui::ShopWindow>(c); shop && !screens_.shop.Get())
        screens_.shop = shop;
      else if (auto* t = engine::ComponentCast<Ui::TutorScreen>(c))
        screens_.tutorScreens.emplace_back(t);
      else if (auto* overlay = engine::ComponentCast<Ui::Tutorial>(c))
        screens_.tutorials.emplace_back(overlay);
      else if (auto* tap = engine::ComponentCast<TapToShootHandler>(c);
               tap && !screens_.tapSurface.Get())
        screens_.tapSurface = tap;
      else if (auto* coins = engine::ComponentCast<Framework::UI::CurrencyView>(c))
        screens_.coinViews.emplace_back(coins);
    }
  }
}

// Needs now_ to be set already: the patience of the first shop step counts from it.
void AutoplayBot::NewScene() {
  screensRevision_ = kNoRevision;
  readSince_.clear();
  sightings_.clear();
  nextFightTap_ = 0;
  buying_.reset();
  bought_.clear();
  // A run that goes on from a save starts where a won level's lobby would, with coins to spend.
  startOfRun_ = scenesSeen_++ == 0;
  // Read before wonLastLevel_ is cleared below: the flag still tells how the scene that just ended
  // went.
  const bool likeAfterWin = wonLastLevel_ || startOfRun_;
  shop_ = Draw(likeAfterWin ? settings_.shopAfterWin : settings_.shopAfterLoss) ? ShopVisit::Due
                                                                                : ShopVisit::None;
  shopStep_ = now_;
  wonLastLevel_ = false;
}

bool AutoplayBot::Draw(double chance) {
  if (chance <= 0.0) return false;
  if (chance >= 1.0) return true;
  return random_.Chance(chance);
}

void AutoplayBot::Look(int sceneLoads) {
  now_ = engine_.GetClock().realTime;
  if (sceneLoads != sceneLoads_) {
    sceneLoads_ = sceneLoads;
    NewScene();
  }
  view_.Refresh(sceneLoads);
  // Must follow NewScene, whose reset makes this search run at once instead of keeping the old
  // scene's pieces.
  FindScreens(engine_.GetActiveScene());
  if (AnswerConsent()) return;
  if (CloseEndScreens()) return;
  if (VisitShop()) return;
  if (TapTutorScreen()) return;
  if (FollowTutorial()) return;
  Fight();
}

void AutoplayBot::Tap(const engine::Vec2& point) {
  engine_.GetSystem<engine::EventSystem>().QueueTap(point);
  ++taps_;
}

// Lets a handler wait without asking the view for a tap point, which can test up to five points. A
// hidden element is not being read, so it goes on to TapWhenRead, which drops its entry.
bool AutoplayBot::Reading(const engine::SceneObject& element) const {
  const auto it = readSince_.find(element.GetInstanceId());
  return it != readSince_.end() && now_ - it->second < kReadSeconds &&
         element.IsActiveInHierarchy();
}

bool AutoplayBot::TapWhenRead(const engine::SceneObject& element,
                              std::optional<engine::Vec2> point) {
  const int id = element.GetInstanceId();
  // Hidden or covered: the reading starts over once it can be tapped again.
  if (!point) {
    readSince_.erase(id);
    return false;
  }
  auto [it, fresh] = readSince_.try_emplace(id, 0.0);
  // The jitter puts the start slightly in the future: first seen at 10.0 with a draw of 0.15, the
  // entry says 10.15 and the tap goes out on the first look from 10.45 on.
  if (fresh) it->second = now_ + random_.Range(0.0, kReadJitter);
  if (now_ - it->second < kReadSeconds) return true;
  readSince_.erase(it);  // shown again later, it is read again
  Tap(*point);
  return true;
}

// Accepts when told to consent; otherwise declines for now where the window offers it, so that
// the game plays on with analytics off.
bool AutoplayBot::AnswerConsent() {
  for (const auto& ref : screens_.consent) {
    const auto* window = ref.Get();
    if (window == nullptr) continue;
    const engine::Button* answer = settings_.consent ? window->accept.Get() : window->later.Get();
    if (answer == nullptr) continue;
    const engine::SceneObject& button = answer->GetSceneObject();
    if (Reading(button) || TapWhenRead(button, view_.TapPoint(button))) return true;
  }
  return false;
}

bool AutoplayBot::CloseEndScreens() {
  for (const auto& ref : screens_.endScreens) {
    const Ui::LevelEndScreen* screen = ref.Get();
    const engine::Button* next = screen != nullptr ? screen->next.Get() : nullptr;
    if (next == nullptr) continue;
    const engine::SceneObject& button = next->GetSceneObject();
    if (Reading(button)) return true;
    const std::optional<engine::Vec2> point = view_.TapPoint(button);
    const int before = taps_;
    if (!TapWhenRead(button, point)) continue;
    // Looks spent waiting get here too, so only a tap that went out sets the flag, which NewScene
    // reads to pick the shop chance.
    if (taps_ != before)
      wonLastLevel_ = engine::ComponentCast<const Ui::LevelWinScreen>(screen) != nullptr;
    return true;
  }
  return false;
}

std::optional<int> AutoplayBot::CoinsShown() const {
  for (const auto& view : screens_.coinViews)
    if (view.Get() != nullptr)
      if (std::optional<int> coins = NumberIn(view->amount.Get())) return coins;
  return std::nullopt;
}

std::vector<Ui::ShopButton*> AutoplayBot::OffersOnScreen(const Ui::ShopWindow& shop) const {
  std::vector<Ui::ShopButton*> offers;
  for (const auto& [ability, ref] : shop.Buttons())
    if (Ui::ShopButton* button = ref.Get()) offers.push_back(button);
  // Left to right, then top to bottom, as a player reads them.
  std::stable_sort(offers.begin(), offers.end(),
                   [](const Ui::ShopButton* a, const Ui::ShopButton* b) {
                     const engine::Vec2 pa = CentreOf(a->GetSceneObject());
                     const engine::Vec2 pb = CentreOf(b->GetSceneObject());
                     // Screen y grows upwards, so the higher row comes first; centres up to one
                     // pixel apart count as one row.
                     if (std::abs(pa.y - pb.y) > 1.0f) return pa.y > pb.y;
                     return pa.x < pb.x;
                   });
  return offers;
}

// Runs one step of the visit. True means the shop takes this look and the tutorial and fights
// wait; false lets them go on, as while the open button cannot be tapped.
bool AutoplayBot::VisitShop() {
  if (shop_ == ShopVisit::None) return false;
  Ui::ShopWindow* shop = screens_.shop.Get();
  if (shop == nullptr) {
    shop_ = ShopVisit::None;
    return false;
  }
  auto step = [this](ShopVisit next) {
    shop_ = next;
    shopStep_ = now_;
  };
  const bool patient = now_ - shopStep_ < kShopPatience;

  switch (shop_) {
    case ShopVisit::None:
      return false;
    case ShopVisit::Due: {
      const engine::Button* open = shop->openButton.Get();
      const std::optional<engine::Vec2> point =
          open != nullptr ? view_.TapPoint(open->GetSceneObject()) : std::nullopt;
      if (!point) {
        // The open button shows with the tutorial screen; once that screen is up without it,
        // there is no shop to visit in this level.
        bool tutorShown = false;
        for (const auto& tutor : screens_.tutorScreens)
          tutorShown =
              tutorShown || (tutor.Get() != nullptr && view_.TapPoint(tutor->GetSceneObject()));
        if (!patient || tutorShown) shop_ = ShopVisit::None;
        return false;
      }
      if (startOfRun_) {
        // The coin label fills in during the first frames; without coins there is nothing to buy.
        const std::optional<int> coins = CoinsShown();
        // With 0 coins the visit is dropped at once; with no readable label it waits until
        // patience runs out; with 50 it goes on to the tap.
        if (coins ? *coins <= 0 : !patient) shop_ = ShopVisit::None;
        if (!coins || *coins <= 0) return false;
      }
      const int before = taps_;
      TapWhenRead(open->GetSceneObject(), point);
      if (taps_ != before) {
        step(ShopVisit::Open);
        const std::optional<int> coins = CoinsShown();
        // -1 marks an unreadable balance, which makes the Open step skip buying. From here on the
        // bot keeps its own count instead of reading the label.
        coins_ = coins.value_or(-1);
      }
      return true;
    }
    case ShopVisit::Open: {
      if (shop->IsSliding()) return true;
      if (coins_ >= 0) {
        // Each purchase comes back here and scans again from the start. With 300 coins and locked
        // offers at 100, 250 and 200, it buys the first (200 left), passes over the second and
        // buys the third (0 left).
        for (Ui::ShopButton* offer : OffersOnScreen(*shop)) {
          if (!offer->Locked()) continue;
          const std::optional<int> price = NumberIn(offer->cost.Get());
          if (!price || *price > coins_) continue;
          const std::optional<engine::Vec2> point = view_.TapPoint(offer->GetSceneObject());
          if (!point) continue;
          const int before = taps_;
          TapWhenRead(offer->GetSceneObject(), point);
          // The tap is not yet a purchase: Buying books it once the offer shows as unlocked.
          if (taps_ != before) {
            buying_ = offer->skill;
            buyingPrice_ = *price;
            step(ShopVisit::Buying);
          }
          return true;
        }
      }
      step(ShopVisit::Equip);
      return true;
    }
    case ShopVisit::Buying: {
      // buying_ holds a value whenever this step runs, as Open sets it before switching here.
      const auto found = shop->Buttons().find(*buying_);
      const Ui::ShopButton* offer = found != shop->Buttons().end() ? found->second.Get() : nullptr;
      if (offer != nullptr && !offer->Locked()) {
        bought_.push_back(*buying_);
        coins_ -= buyingPrice_;
        buying_.reset();
        step(ShopVisit::Open);
      } else if (!patient) {
        // Goes on to Equip, not back to Open, which could pick the same locked offer again.
        buying_.reset();
        step(ShopVisit::Equip);
      }
      return true;
    }
    case ShopVisit::Equip: {
      // The last ability bought is the one to play with.
      if (!bought_.empty() && patient) {
        const auto found = shop->Buttons().find(bought_.back());
        const Ui::ShopButton* offer =
            found != shop->Buttons().end() ? found->second.Get() : nullptr;
        // After the tap the step stays here until the offer shows as selected, tapping again after
        // another reading time. It moves on when patience ends or the offer cannot be tapped.
        if (offer != nullptr && !offer->Selected()) {
          const std::optional<engine::Vec2> point = view_.TapPoint(offer->GetSceneObject());
          if (TapWhenRead(offer->GetSceneObject(), point)) return true;
        }
      }
      step(ShopVisit::Close);
      return true;
    }
    case ShopVisit::Close: {
      const engine::Button* close = shop->closeButton.Get();
      const std::optional<engine::Vec2> point =
          close != nullptr ? view_.TapPoint(close->GetSceneObject()) : std::nullopt;
      if (!point) {
        if (!patient) shop_ = ShopVisit::None;
        // Without a point to tap, the bot holds the look until patience ends, then drops the visit
        // and lets the later steps have it.
        return patient;
      }
      const int before = taps_;
      TapWhenRead(close->GetSceneObject(), point);
      if (taps_ != before) shop_ = ShopVisit::None;
      return true;
    }
  }
  return false;
}

bool AutoplayBot::TapTutorScreen() {
  for (const auto& screen : screens_.tutorScreens) {
    if (screen.Get() == nullptr) continue;
    const engine::SceneObject& object = screen->GetSceneObject();
    if (Reading(object) || TapWhenRead(object, view_.TapPoint(object))) return true;
  }
  return false;
}

bool AutoplayBot::FollowTutorial() {
  for (const auto& overlay : screens_.tutorials) {
    if (overlay.Get() == nullptr) continue;
    const engine::SceneObject& object = overlay->GetSceneObject();
    if (!object.IsActiveInHierarchy()) continue;
    if (Reading(object)) return true;
    // Where the pointer points, as a player follows it; anywhere on the overlay when it has none.
    std::optional<engine::Vec2> point;
    if (const engine::RectTransform* pointer = overlay->pointer.Get()) {
      const engine::Vec2 at = pointer->GetScreenRect().Center();
      // Where something else would take the tap, the pointer is ignored and the overlay's own
      // points are tried instead.
      if (view_.TapReaches(at, object)) point = at;
    }
    if (!point) point = view_.TapPoint(object);
    if (TapWhenRead(object, point)) return true;
  }
  return false;
}

// Picks one target and taps it. Three waits must be over: the pause since the last fight tap, the
// reaction time since the target came into sight, and kRetapSeconds since its owner was last
// tapped.
void AutoplayBot::Fight() {
  if (settings_.skill <= 0.0 || now_ < nextFightTap_) return;
  const TapToShootHandler* surface = screens_.tapSurface.Get();
  if (surface == nullptr) return;
  const double skill = settings_.skill;
  // How much a human's timing wanders: not at all at full skill.
  auto jitter = [this, skill] { return 1.0 + (1.0 - skill) * random_.Range(-0.3, 0.3); };

  const SeenTarget* best = nullptr;
  Sighting* bestSighting = nullptr;
  const std::vector<SeenTarget> seen = view_.ShootableTargets();
  for (const SeenTarget& target : seen) {
    // Keyed by owner, so the hit zones of one enemy share a reaction time and a retap pause.
    // Adding to a map leaves pointers to its entries valid, which bestSighting relies on.
    auto [it, fresh] = sightings_.try_emplace(target.owner->GetInstanceId());
    Sighting& sighting = it->second;
    // Out of sight for a while, it is a new sighting with a new reaction.
    if (fresh || now_ - sighting.lastSeen > 0.5) {
      sighting.since = now_;
      // At skill 0.5 the jitter factor lies between 0.85 and 1.15, giving about 0.70 to 0.94 s.
      // lastTap is kept, so reappearing does not shorten the retap pause.
      sighting.reaction = ReactionSeconds(skill) * jitter();
    }
    sighting.lastSeen = now_;
    if (now_ - sighting.since < sighting.reaction) continue;
    // A target tapped a moment ago drops out before the choice, so a farther one can have this
    // tap.
    if (now_ - sighting.lastTap < kRetapSeconds) continue;
    // Last, as it is the dearest test: HUD elements over the target would take the tap.
    if (!view_.TapReaches(target.screenPoint, surface->GetSceneObject())) continue;
    // Enemies before props, the nearest first.
    if (best == nullptr || (target.enemy && !best->enemy) ||
        (target.enemy == best->enemy && target.depth < best->depth)) {
      best = &target;
      bestSighting = &sighting;
    }
  }
  if (best == nullptr) return;

  engine::Vec2 point = best->screenPoint;
  if (random_.Chance(MissChance(skill))) {
    const double angle = random_.Range(0.0, 6.283185307179586);
    // In pixels. The miss is drawn after the reach test, so the shifted point is not tested again.
    const double distance = random_.Range(120.0, 220.0);
    point += engine::Vec2(static_cast<float>(std::cos(angle) * distance),
                          static_cast<float>(std::sin(angle) * distance));
  }
  Tap(point);
  // A miss is booked like a hit, so the bot waits just as long before trying this target again.
  bestSighting->lastTap = now_;
  nextFightTap_ = now_ + TapIntervalSeconds(skill) * jitter();
}

}  // namespace app
