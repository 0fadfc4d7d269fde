#include "engine/register_engine_types.h"

#include "engine/core/rect_transform.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_registry.h"

namespace engine {

void RegisterCoreTypes(TypeRegistry& registry) {
  registry.SetModule("Engine");
  registry.Class<SceneObject>("Engine.SceneObject")
      .Method("SetActive", &SceneObject::SetActive);
  registry.Class<Component>("Engine.Component");
  registry.Class<Behaviour>("Engine.Behaviour")
      .Base<Component>()
      .Method("SetEnabled", &Behaviour::SetEnabled);
  // Transforms are authored through the object's "transform" block, not as fields.
  registry.Component<Transform>("Engine.Transform")
      .Base<Component>()
      .Method("SetAsLastSibling", &Transform::SetAsLastSibling);
  registry.Component<RectTransform>("Engine.RectTransform")
      .Base<Transform>()
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

void RegisterEngineTypes(TypeRegistry& registry) { RegisterCoreTypes(registry); }

}  // namespace engine
