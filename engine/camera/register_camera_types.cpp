/*
 * Describes the camera enums, structs and components to the type registry, pairing each name with
 * a value or member pointer. The compiler checks the pointers but not the strings, so renaming a
 * C++ member and updating only its pointer leaves the registered name as it was. Members left out
 * here, such as the blender's progress, are not registered by this function.
 */
#include "engine/camera/register_camera_types.h"

#include "engine/camera/camera.h"
#include "engine/camera/camera_blender.h"
#include "engine/camera/camera_group_composer.h"
#include "engine/camera/camera_target_group.h"
#include "engine/camera/virtual_camera.h"
#include "engine/reflect/type_registry.h"

namespace engine {

void RegisterCameraTypes(TypeRegistry& registry) {
  registry.SetModule("Engine.Camera");
  // Enum names and numbers are written out by hand; a new enumerator in a header does not appear
  // here until it is added.
  registry.Enum<CameraUpdateMode>("Engine.CameraUpdateMode", {{"Manual", 0}, {"LateUpdate", 1}});
  registry.Enum<FollowBinding>("Engine.FollowBinding", {{"TargetLocal", 0}, {"World", 1}});
  registry.Enum<GroupFramingAdjustment>("Engine.GroupFramingAdjustment",
                                        {{"ZoomOnly", 0}, {"DollyOnly", 1}});
  registry.Enum<CameraBlendStyle>("Engine.CameraBlendStyle",
                                  {{"Cut", 0}, {"Linear", 1}, {"EaseInOut", 2}});

  registry.Record<CameraLens>("Engine.CameraLens")
      .Field("fieldOfView", &CameraLens::fieldOfView)
      .Field("nearClipPlane", &CameraLens::nearClipPlane)
      .Field("farClipPlane", &CameraLens::farClipPlane);
  // The element type of CameraTargetGroup::targets, registered ahead of that component.
  registry.Record<CameraTarget>("Engine.CameraTarget")
      .Field("target", &CameraTarget::target)
      .Field("weight", &CameraTarget::weight)
      .Field("radius", &CameraTarget::radius);

  // Camera holds the lens values as three fields of its own and not as a CameraLens, so a field
  // added to that struct is not picked up here.
  registry.Component<Camera>("Engine.Camera")
      .Base<Behaviour>()
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("pixelWidth", &Camera::pixelWidth)
      .Field("pixelHeight", &Camera::pixelHeight)
      .Field("isMain", &Camera::isMain);

  registry.Component<VirtualCamera>("Engine.VirtualCamera")
      .Base<Behaviour>()
      .Field("priority", &VirtualCamera::priority)
      .Field("follow", &VirtualCamera::follow)
      .Field("lookAt", &VirtualCamera::lookAt)
      .Field("followOffset", &VirtualCamera::followOffset)
      .Field("shoulderOffset", &VirtualCamera::shoulderOffset)
      .Field("binding", &VirtualCamera::binding)
      .Field("lens", &VirtualCamera::lens)
      .Method("SetFollow", &VirtualCamera::SetFollow)
      .Method("SetLookAt", &VirtualCamera::SetLookAt);

  // SetFramingSize is registered as a method as well as the field it assigns; both change the same
  // value.
  registry.Component<CameraGroupComposer>("Engine.CameraGroupComposer")
      .Base<Behaviour>()
      .Field("framingSize", &CameraGroupComposer::framingSize)
      .Field("adjustment", &CameraGroupComposer::adjustment)
      .Field("minimumFieldOfView", &CameraGroupComposer::minimumFieldOfView)
      .Field("maximumFieldOfView", &CameraGroupComposer::maximumFieldOfView)
      .Field("minimumDistance", &CameraGroupComposer::minimumDistance)
      .Field("maximumDistance", &CameraGroupComposer::maximumDistance)
      .Method("SetFramingSize", &CameraGroupComposer::SetFramingSize);

  // The computed centre, bounds and radius are not registered: they are results of DoUpdate, which
  // is registered so that a group in Manual mode can be refreshed by name.
  registry.Component<CameraTargetGroup>("Engine.CameraTargetGroup")
      .Base<Behaviour>()
      .Field("targets", &CameraTargetGroup::targets)
      .Field("updateMode", &CameraTargetGroup::updateMode)
      .Method("DoUpdate", &CameraTargetGroup::DoUpdate);

  // DoUpdate has two overloads in this class, so registering it would need a cast to choose one; a
  // bare member pointer would be ambiguous.
  registry.Component<CameraBlender>("Engine.CameraBlender")
      .Base<Behaviour>()
      .Field("outputCamera", &CameraBlender::outputCamera)
      .Field("updateMode", &CameraBlender::updateMode)
      .Field("blendStyle", &CameraBlender::blendStyle)
      .Field("defaultBlendTime", &CameraBlender::defaultBlendTime)
      .Field("ignoreTimeScale", &CameraBlender::ignoreTimeScale);
}

}  // namespace engine
