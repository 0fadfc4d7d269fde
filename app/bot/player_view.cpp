/*
 * Answers where a tap lands by two routes. For the UI, one list of elements is collected per look
 * and shared by TapPoint, TapReaches and TapReceiver; Refresh must open each look, or they would
 * answer from an old picture. For targets, ShootableTargets keeps a list of candidates across
 * looks, and See tests each one afresh against the camera and a physics ray.
 */
#include "app/bot/player_view.h"

#include "engine/camera/camera.h"
#include "engine/core/component_cast.h"
#include "engine/core/hierarchy_revision.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_system.h"
#include "game/enemies/base_enemy.h"
#include "game/player/player_character.h"
#include "game/weapons/tap_to_shoot_handler.h"

namespace app {

void PlayerView::Refresh(int sceneLoads) {
  screen_.reset();
  if (sceneLoads == sceneLoads_) return;
  sceneLoads_ = sceneLoads;
  engine_.GetSystem<engine::UiSystem>().UpdateLayout();
}

const std::vector<engine::UiElement>& PlayerView::Screen() const {
  // Collected on first use, so a look without UI queries does not pay for it. The returned
  // reference holds until the next Refresh.
  if (!screen_) screen_ = engine_.GetSystem<engine::UiSystem>().CollectElements();
  return *screen_;
}

engine::SceneObject* PlayerView::TapReceiver(const engine::Vec2& point) const {
  // The event system's own rule, on one picture of the screen for every point of the look.
  return engine::EventSystem::ReceiverOf(engine::UiSystem::TopElementAt(Screen(), point));
}

bool PlayerView::TapReaches(const engine::Vec2& point, const engine::SceneObject& element) const {
  // Compares identity: a tap taken by a child or parent of the element does not count as reaching
  // it.
  return TapReceiver(point) == &element;
}

std::optional<engine::Vec2> PlayerView::TapPoint(const engine::SceneObject& element) const {
  if (!element.IsActiveInHierarchy()) return std::nullopt;
  const auto* rect = engine::ComponentCast<const engine::RectTransform>(&element.GetTransform());
  if (rect == nullptr) return std::nullopt;
  const engine::Rect r = rect->GetScreenRect();
  const engine::Vec2 screen = engine::Canvas::ScreenSize();
  // The centre, then the middles of the four quarters: a label or an icon over the centre that
  // takes no taps does not hide the element, and one that does may leave a corner free.
  static constexpr float kPoints[][2] = {
      {0.5f, 0.5f}, {0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
  for (const auto& p : kPoints) {
    // A rectangle at (100, 200), 80 wide and 40 high, is tried at (140, 220) first, then at (120,
    // 210).
    const engine::Vec2 point(r.x + r.width * p[0], r.y + r.height * p[1]);
    // A finger lands on the screen only: a panel slid below its edge is out of reach.
    if (point.x < 0 || point.y < 0 || point.x >= screen.x || point.y >= screen.y) continue;
    if (TapReaches(point, element)) return point;
  }
  return std::nullopt;
}

std::vector<SeenTarget> PlayerView::ShootableTargets() {
  engine::Scene& scene = engine_.GetActiveScene();
  const double now = engine_.GetClock().realTime;
  // A new scene is searched at once, since the old candidates went with the old one; within a
  // scene a changed hierarchy waits out kCandidateSeconds. Relies on Refresh having stored the
  // load count.
  const bool newScene = candidatesScene_ != sceneLoads_;
  if (newScene ||
      (revision_ != engine::HierarchyRevision() && now - candidatesFoundAt_ >= kCandidateSeconds)) {
    revision_ = engine::HierarchyRevision();
    candidatesScene_ = sceneLoads_;
    candidatesFoundAt_ = now;
    targets_.clear();
    for (const engine::SceneObject* object : scene.AllObjects())
      for (const auto& owned : object->Components())
        if (engine::ComponentCast<IShootTarget>(owned.get()) != nullptr &&
            engine::ComponentCast<PlayerCharacter>(owned.get()) == nullptr)
          targets_.emplace_back(owned.get());
  }
  std::vector<SeenTarget> seen;
  for (const engine::Ref<engine::Component>& ref : targets_) {
    engine::Component* component = ref.Get();
    if (component == nullptr) continue;
    if (std::optional<SeenTarget> s =
            See(*component, *engine::ComponentCast<IShootTarget>(component)))
      seen.push_back(*s);
  }
  return seen;
}

std::optional<SeenTarget> PlayerView::See(const engine::Component& component,
                                          IShootTarget& target) const {
  // The cheap tests come first; the ray is cast only for a target whose centre is on the screen.
  if (!target.Enabled() || !component.GetSceneObject().IsActiveInHierarchy()) return std::nullopt;
  // The tap handler shoots what carries the target on the collider's own object.
  const engine::Collider* collider = component.GetSceneObject().GetComponent<engine::Collider>();
  if (collider == nullptr || !collider->IsRegistered()) return std::nullopt;
  const engine::Camera* camera = engine::Camera::Main();
  if (camera == nullptr) return std::nullopt;

  const engine::Transform& transform = component.GetSceneObject().GetTransform();
  const engine::Vec3 aim = transform.TransformPoint(collider->GetCenter());
  const engine::Vec3 screen = camera->WorldToScreenPoint(aim);
  const engine::Vec2 size = camera->GetScreenSize();
  // The right and top edges are outside: on a screen 1080 wide, x = 1080 is rejected. The near
  // plane test drops what is behind the camera.
  if (screen.z <= camera->nearClipPlane || screen.x < 0 || screen.y < 0 || screen.x >= size.x ||
      screen.y >= size.y)
    return std::nullopt;
  const engine::Ray ray = camera->ScreenPointToRay(screen);
  const std::optional<engine::RaycastHit> hit =
      engine::Physics::Raycast(ray.origin, ray.direction, TapToShootHandler::kRayLength,
                               engine::LayerMask::GetMask("Default"));
  // The first collider hit must be this very one. A wall over the centre hides the target even if
  // its edges show, and so does another hit zone of the same enemy in front.
  if (!hit || hit->collider != collider) return std::nullopt;

  SeenTarget seen;
  seen.target = &target;
  seen.screenPoint = engine::Vec2(screen.x, screen.y);
  seen.depth = screen.z;
  if (const auto* enemy = component.GetSceneObject().GetComponentInParent<Enemy::BaseEnemy>()) {
    // Zones of one enemy report the same owner, which lets the bot time its taps per enemy, not
    // per zone.
    seen.owner = enemy;
    seen.enemy = true;
  } else {
    seen.owner = &component;
  }
  return seen;
}

}  // namespace app
