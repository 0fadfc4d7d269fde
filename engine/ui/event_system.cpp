/*
 * Holds tapped points until the Input phase, then turns each one into click calls. RunPhase takes
 * the queue, refreshes the layout before each tap and passes it to DispatchTap, which raycasts
 * through UiSystem and climbs from the hit object to the first one with active handlers.
 * TapReceiver makes the same climb through ReceiverOf without calling a handler, so both climbs
 * have to keep the same test for who receives a tap.
 */
#include "engine/ui/event_system.h"

#include "engine/core/component_cast.h"
#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_click_handler.h"
#include "engine/ui/ui_system.h"

namespace engine {

EventSystem::EventSystem(Engine& engine) : engine_(engine) {}
EventSystem::~EventSystem() = default;

EventSystem& EventSystem::Current() {
  return Engine::Current().GetSystem<EventSystem>();
}

void EventSystem::QueueTap(const Vec2& screenPoint) {
  pending_.push_back(screenPoint);
}

namespace {

std::vector<Ref<Component>> ActiveClickHandlers(const SceneObject& object) {
  std::vector<Ref<Component>> handlers;
  for (const auto& c : object.Components())
    if (ComponentCast<IPointerClickHandler>(c.get()) != nullptr && c->IsActiveAndEnabled())
      handlers.emplace_back(c.get());
  return handlers;
}

}  // namespace

SceneObject* EventSystem::TapReceiver(const Vec2& screenPoint) const {
  const UiSystem* ui = engine_.FindSystem<UiSystem>();
  return ui != nullptr ? ReceiverOf(ui->Raycast(screenPoint)) : nullptr;
}

SceneObject* EventSystem::ReceiverOf(const Graphic* hit) {
  if (hit == nullptr) return nullptr;
  for (SceneObject* o = &hit->GetSceneObject(); o != nullptr; o = o->Parent())
    if (!ActiveClickHandlers(*o).empty()) return o;
  return nullptr;
}

SceneObject* EventSystem::DispatchTap(const Vec2& screenPoint) {
  UiSystem* ui = engine_.FindSystem<UiSystem>();
  if (ui == nullptr) return nullptr;  // no canvas was ever enabled
  Graphic* hit = ui->Raycast(screenPoint);
  if (hit == nullptr) return nullptr;

  for (SceneObject* o = &hit->GetSceneObject(); o != nullptr; o = o->Parent()) {
    // Gathered as Refs before the first handler runs, because a handler may destroy a later one or
    // change the object's components; a Ref that reads null by its turn is skipped.
    const std::vector<Ref<Component>> handlers = ActiveClickHandlers(*o);
    if (handlers.empty()) continue;

    const Ref<SceneObject> clicked(o);
    PointerEventData data;
    data.position = screenPoint;
    data.pressPosition = screenPoint;
    data.hitObject = Ref<SceneObject>(&hit->GetSceneObject());
    data.clickedObject = clicked;
    for (const Ref<Component>& ref : handlers) {
      Component* c = ref.Get();
      if (c == nullptr) continue;
      auto* handler = ComponentCast<IPointerClickHandler>(c);
      Engine::Guard(*c, "OnPointerClick", [handler, &data] { handler->OnPointerClick(data); });
    }
    return clicked.Get();
  }
  return nullptr;
}

void EventSystem::RunPhase(Phase phase) {
  if (phase != Phase::Input || pending_.empty()) return;
  // Handlers may queue taps of their own; those wait for the next frame.
  const std::vector<Vec2> taps = std::move(pending_);
  // A moved-from vector has unspecified contents, so this makes the queue certainly empty before
  // handlers can add to it.
  pending_.clear();
  for (const Vec2& tap : taps) {
    // Repeated for each tap, since handlers of an earlier one may have moved or hidden elements:
    // with A and B queued, B is tested against the UI as A left it.
    if (UiSystem* ui = engine_.FindSystem<UiSystem>()) ui->UpdateLayout();
    DispatchTap(tap);
  }
}

}  // namespace engine
