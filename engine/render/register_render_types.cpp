/*
 * Describes the render enums, materials and components to the type registry, binding names to C++
 * members. The shared materials list is bound once, on Renderer, which the four drawing components
 * then name as their base. Private run-time state, such as the live particles, gets no field.
 */
#include "engine/render/register_render_types.h"

#include "engine/reflect/type_registry.h"
#include "engine/render/environment.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material_codec.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& registry) {
  registry.SetModule("Engine.Render");
  // The names and numbers are written out by hand, so a value added or renumbered in the C++ enum
  // has to be changed here too; Capsule, for example, is 3 in both.
  registry.Enum<PrimitiveShape>(
      "Engine.PrimitiveShape",
      {{"None", 0}, {"Cube", 1}, {"Sphere", 2}, {"Capsule", 3}, {"Cylinder", 4}, {"Quad", 5}});
  registry.Enum<EmissionShape>("Engine.EmissionShape",
                               {{"Point", 0}, {"Sphere", 1}, {"Box", 2}, {"Mesh", 3}});
  registry.Enum<ParticleStopBehavior>("Engine.ParticleStopBehavior",
                                      {{"StopEmitting", 0}, {"StopEmittingAndClear", 1}});

  // Materials are read by their own codec (see material.h), inline in a renderer's list.
  registry.Class<Material>("Engine.Material");

  registry.Component<Renderer>("Engine.Renderer")
      .Base<Behaviour>()
      .Field("materials", &Renderer::materials);
  registry.Component<MeshRenderer>("Engine.MeshRenderer")
      .Base<Renderer>()
      .Field("shape", &MeshRenderer::shape)
      .Field("size", &MeshRenderer::size);
  // A mesh given with SetSharedMesh is held outside these fields; shape and size matter only while
  // code has set none.
  registry.Component<SkinnedMeshRenderer>("Engine.SkinnedMeshRenderer")
      .Base<Renderer>()
      .Field("shape", &SkinnedMeshRenderer::shape)
      .Field("size", &SkinnedMeshRenderer::size)
      .Field("bones", &SkinnedMeshRenderer::bones)
      .Field("rootBone", &SkinnedMeshRenderer::rootBone);
  registry.Component<LineRenderer>("Engine.LineRenderer")
      .Base<Renderer>()
      .Field("positions", &LineRenderer::positions)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("loop", &LineRenderer::loop);

  using Env = Environment;
  // A limit such as NonNegative or Between belongs to the Field call just before it, so a new
  // field must not be put between the two.
  registry.Component<Env>("Engine.Environment")
      .Base<Behaviour>()
      .Field("sunDirection", &Env::sunDirection)
      .Field("sunColor", &Env::sunColor)
      .Field("sunIntensity", &Env::sunIntensity)
      .NonNegative()
      .Field("skyColor", &Env::skyColor)
      .Field("groundColor", &Env::groundColor)
      .Field("ambientIntensity", &Env::ambientIntensity)
      .NonNegative()
      .Field("horizonColor", &Env::horizonColor)
      .Field("shadowStrength", &Env::shadowStrength)
      .Between(0, 1)
      .Field("fogColor", &Env::fogColor)
      .Field("fogStart", &Env::fogStart)
      .NonNegative()
      .Field("fogEnd", &Env::fogEnd)
      .NonNegative();

  using PE = ParticleEffect;
  // The lambdas ignore their argument and call with the C++ defaults, which a member pointer would
  // not carry: Play, Stop and Clear therefore reach child effects too, and Stop lets live
  // particles die out. The emission mesh has no field, so shape Mesh emits nothing until code
  // calls SetShapeMesh.
  registry.Component<PE>("Engine.ParticleEffect")
      .Base<Renderer>()
      .Field("duration", &PE::duration)
      .Field("looping", &PE::looping)
      .Field("playOnAwake", &PE::playOnAwake)
      .Field("rateOverTime", &PE::rateOverTime)
      .Field("burstCount", &PE::burstCount)
      .Field("maxParticles", &PE::maxParticles)
      .Field("startLifetime", &PE::startLifetime)
      .Field("startSpeed", &PE::startSpeed)
      .Field("startSize", &PE::startSize)
      .Field("startColor", &PE::startColor)
      .Field("gravity", &PE::gravity)
      .Field("shape", &PE::shape)
      .Field("shapeRadius", &PE::shapeRadius)
      .Field("shapeSize", &PE::shapeSize)
      .Field("randomSeed", &PE::randomSeed)
      .Method("Play", [](PE& e, const MethodArg&) { e.Play(); })
      .Method("Stop", [](PE& e, const MethodArg&) { e.Stop(); })
      .Method("Clear", [](PE& e, const MethodArg&) { e.Clear(); });
}

}  // namespace engine
