/*
 * Fills a TypeRegistry with the engine's own types, core ones first and then area by area. The
 * registry carries state between calls: SetModule applies to the registrations after it, and
 * Percent or AnyNumber acts on the field added last, so the order within a chain matters.
 */
#include "engine/register_engine_types.h"

#include "engine/animation/animation_rules.h"
#include "engine/animation/register_animation_types.h"
#include "engine/assets/register_assets_types.h"
#include "engine/camera/register_camera_types.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene_object.h"
#include "engine/physics/register_physics_types.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/register_render_types.h"
#include "engine/services/register_services_types.h"
#include "engine/spline/register_spline_types.h"
#include "engine/storage/register_storage_types.h"
#include "engine/tween/register_tween_types.h"
#include "engine/ui/register_ui_types.h"

namespace engine {

void RegisterCoreTypes(TypeRegistry& registry) {
  registry.SetModule("Engine");
  registry.Class<SceneObject>("Engine.SceneObject").Method("SetActive", &SceneObject::SetActive);
  // Class sets no factory and leaves isComponent false, so this entry and Behaviour's serve as
  // bases to link to, not as types to create.
  registry.Class<Component>("Engine.Component");
  registry.Class<Behaviour>("Engine.Behaviour")
      .Base<Component>()
      .Method("SetEnabled", &Behaviour::SetEnabled);
  // Transforms are authored through the object's "transform" block, not as fields.
  registry.Component<Transform>("Engine.Transform")
      .Base<Component>()
      .Method("SetAsLastSibling", &Transform::SetAsLastSibling);
  // Only the type's own members are listed; a call to SetAsLastSibling by name reaches Transform's
  // entry through the base chain.
  registry.Component<RectTransform>("Engine.RectTransform")
      .Base<Transform>()
      .Field("anchorMin", &RectTransform::anchorMin)
      .Percent()
      .Field("anchorMax", &RectTransform::anchorMax)
      .Percent()
      .Field("pivot", &RectTransform::pivot)
      .AnyNumber()
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .AnyNumber()
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .AnyNumber();
}

void RegisterEngineTypes(TypeRegistry& registry) {
  RegisterCoreTypes(registry);
  RegisterAssetsTypes(registry);
  RegisterTweenTypes(registry);
  RegisterPhysicsTypes(registry);
  RegisterAnimationTypes(registry);
  // Registering a rule throws EngineError when its component type is unknown, so the types it
  // checks must be registered before this call.
  RegisterAnimationRules(registry);
  RegisterRenderTypes(registry);
  RegisterUiTypes(registry);
  RegisterCameraTypes(registry);
  RegisterSplineTypes(registry);
  RegisterStorageTypes(registry);
  RegisterServicesTypes(registry);
}

}  // namespace engine
