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
  registry.Enum<CameraUpdateMode>("Engine.CameraUpdateMode", {{"Manual", 0}, {"LateUpdate", 1}});
  registry.Enum<FollowBinding>("Engine.FollowBinding", {{"TargetLocal", 0}, {"World", 1}});
  registry.Enum<GroupFramingAdjustment>("Engine.GroupFramingAdjustment",
                                        {{"ZoomOnly", 0}, {"DollyOnly", 1}});
  registry.Enum<CameraBlendStyle>("Engine.CameraBlendStyle",
                                  {{"Cut", 0}, {"Linear", 1}, {"EaseInOut", 2}});

  registry.Record<CameraLens>("Engine.CameraLens")
      .Field("fieldOfView", &CameraLens::fieldOfView)
      .Range({0.0, 180.0, true, true})
      .Field("nearClipPlane", &CameraLens::nearClipPlane)
      .Positive()
      .Field("farClipPlane", &CameraLens::farClipPlane)
      .Positive();
  registry.Record<CameraTarget>("Engine.CameraTarget")
      .Field("target", &CameraTarget::target)
      .Field("weight", &CameraTarget::weight)
      .NonNegative()
      .Field("radius", &CameraTarget::radius)
      .NonNegative();

  registry.Component<Camera>("Engine.Camera")
      .Base<Behaviour>()
      .Field("fieldOfView", &Camera::fieldOfView)
      .Range({0.0, 180.0, true, true})
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Positive()
      .Field("farClipPlane", &Camera::farClipPlane)
      .Positive()
      .Field("pixelWidth", &Camera::pixelWidth)
      .Positive()
      .Field("pixelHeight", &Camera::pixelHeight)
      .Positive()
      .Field("isMain", &Camera::isMain);

  registry.Component<VirtualCamera>("Engine.VirtualCamera")
      .Base<Behaviour>()
      .Field("priority", &VirtualCamera::priority)
      .AnyNumber()
      .Field("follow", &VirtualCamera::follow)
      .Field("lookAt", &VirtualCamera::lookAt)
      .Field("followOffset", &VirtualCamera::followOffset)
      .AnyNumber()
      .Field("shoulderOffset", &VirtualCamera::shoulderOffset)
      .AnyNumber()
      .Field("binding", &VirtualCamera::binding)
      .Field("lens", &VirtualCamera::lens)
      .Method("SetFollow", &VirtualCamera::SetFollow)
      .Method("SetLookAt", &VirtualCamera::SetLookAt);

  registry.Component<CameraGroupComposer>("Engine.CameraGroupComposer")
      .Base<Behaviour>()
      .Field("framingSize", &CameraGroupComposer::framingSize)
      .Positive()
      .Field("adjustment", &CameraGroupComposer::adjustment)
      .Field("minimumFieldOfView", &CameraGroupComposer::minimumFieldOfView)
      .Range({0.0, 180.0, true, true})
      .Field("maximumFieldOfView", &CameraGroupComposer::maximumFieldOfView)
      .Range({0.0, 180.0, true, true})
      .Field("minimumDistance", &CameraGroupComposer::minimumDistance)
      .NonNegative()
      .Field("maximumDistance", &CameraGroupComposer::maximumDistance)
      .NonNegative()
      .Method("SetFramingSize", &CameraGroupComposer::SetFramingSize);

  registry.Component<CameraTargetGroup>("Engine.CameraTargetGroup")
      .Base<Behaviour>()
      .Field("targets", &CameraTargetGroup::targets)
      .Field("updateMode", &CameraTargetGroup::updateMode)
      .Method("DoUpdate", &CameraTargetGroup::DoUpdate);

  registry.Component<CameraBlender>("Engine.CameraBlender")
      .Base<Behaviour>()
      .Field("outputCamera", &CameraBlender::outputCamera)
      .Field("updateMode", &CameraBlender::updateMode)
      .Field("blendStyle", &CameraBlender::blendStyle)
      .Field("defaultBlendTime", &CameraBlender::defaultBlendTime)
      .NonNegative()
      .Field("ignoreTimeScale", &CameraBlender::ignoreTimeScale);
}

}  // namespace engine
