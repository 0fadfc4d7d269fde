/*
 * Lets a graphic find its rectangle and its canvas from the object it sits on.
 */
#include "engine/ui/graphic.h"

#include "engine/core/component_cast.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const {
  return ComponentCast<RectTransform>(&GetTransform());
}

// A disabled canvas is passed over and does not end the climb, so a graphic inside one can still
// belong to an enabled canvas further up.
Canvas* Graphic::GetCanvas() const {
  for (const SceneObject* o = &GetSceneObject(); o != nullptr; o = o->Parent())
    for (Canvas* c : o->GetComponents<Canvas>())
      if (c->IsEnabled()) return c;
  return nullptr;
}

Rect Graphic::GetScreenRect() const {
  if (RectTransform* rect = GetRectTransform()) return rect->GetScreenRect();
  return {};
}

}  // namespace engine
