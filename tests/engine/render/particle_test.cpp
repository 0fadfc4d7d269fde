// Particle effects: play and stop with and without children, emitting and playing, durations,
// activation, and emission from a baked mesh.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/particle_effect.h"
#include "engine/render/particle_simulation.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "tests/support/engine_test.h"

namespace render_test {
namespace {

using engine::ParticleEffect;
using engine::ParticleStopBehavior;

class ParticleTest : public testing_support::EngineTest {
 protected:
  /// An effect that does not start by itself, with a child effect (and a grandchild).
  ParticleTest() : parent(Make("Fire", nullptr)), child(Make("Sparks", &parent)) {}

  ParticleEffect& Make(const std::string& name, ParticleEffect* under) {
    // Configured while inactive, as a loaded object is: an effect that plays on awake starts
    // when it is enabled.
    engine::SceneObject& o = Create(name);
    o.SetActive(false);
    if (under != nullptr) o.GetTransform().SetParent(&under->GetTransform(), false);
    auto& e = o.AddComponent<ParticleEffect>();
    e.playOnAwake = false;
    e.looping = true;
    e.rateOverTime = 60;
    e.startLifetime = 0.5f;
    o.SetActive(true);
    return e;
  }

  ParticleEffect& parent;
  ParticleEffect& child;
};

TEST_F(ParticleTest, PlayAndStopReachChildrenOnlyWhenAsked) {
  parent.Play(false);
  EXPECT_TRUE(parent.IsEmitting());
  EXPECT_FALSE(child.IsEmitting());
  parent.Play();
  EXPECT_TRUE(child.IsEmitting());

  parent.Stop(false);
  EXPECT_FALSE(parent.IsEmitting());
  EXPECT_TRUE(child.IsEmitting());
  EXPECT_TRUE(parent.IsAlive());  // the child still plays
  parent.Stop();
  EXPECT_FALSE(child.IsEmitting());
}

TEST_F(ParticleTest, StoppedEffectsPlayUntilTheirParticlesDie) {
  parent.Play();
  Frames(30);
  EXPECT_GT(parent.GetParticleCount(), 0);
  parent.Stop();
  EXPECT_TRUE(parent.IsPlaying());
  EXPECT_FALSE(parent.IsEmitting());
  Frames(20);  // 0.33 s: younger particles still live
  EXPECT_TRUE(parent.IsAlive());
  Frames(15);  // past the 0.5 s lifetime
  EXPECT_EQ(parent.GetParticleCount(), 0);
  EXPECT_FALSE(parent.IsPlaying());
  EXPECT_FALSE(parent.IsAlive());
}

TEST_F(ParticleTest, StopAndClearEndsPlayingAtOnce) {
  parent.Play();
  Frames(10);
  ASSERT_GT(child.GetParticleCount(), 0);
  parent.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(parent.IsAlive());
  EXPECT_EQ(child.GetParticleCount(), 0);
}

TEST_F(ParticleTest, EffectsThatDoNotLoopEmitForTheirDurationAndBurst) {
  parent.looping = false;
  parent.duration = 0.5f;
  parent.burstCount = 7;
  parent.rateOverTime = 20;
  parent.startLifetime = 2;
  parent.Play(false);
  EXPECT_EQ(parent.GetParticleCount(), 7);
  Frames(60);
  EXPECT_FALSE(parent.IsEmitting());
  EXPECT_EQ(parent.GetParticleCount(), 7 + 10);  // 20 per second for half a second
  EXPECT_TRUE(parent.IsPlaying());
  Frames(100);  // the last particles, emitted at 0.5 s, live until 2.5 s
  EXPECT_FALSE(parent.IsPlaying());
}

TEST_F(ParticleTest, PlayOnAwakeStartsWhenTheObjectIsActivated) {
  engine::SceneObject& holder = Create("Holder");
  holder.SetActive(false);
  auto& e = holder.AddComponent<ParticleEffect>();
  EXPECT_FALSE(e.IsPlaying());
  holder.SetActive(true);
  EXPECT_TRUE(e.IsEmitting());
}

TEST_F(ParticleTest, InactiveChildrenDoNotPlay) {
  child.GetSceneObject().SetActive(false);
  parent.Play();
  EXPECT_FALSE(child.IsEmitting());
  Frames(10);
  EXPECT_EQ(child.GetParticleCount(), 0);
}

TEST_F(ParticleTest, ParticlesMoveAndFallInWorldSpace) {
  parent.GetTransform().SetPosition({0, 10, 0});
  parent.rateOverTime = 0;
  parent.burstCount = 3;
  parent.startSpeed = 0;
  parent.gravity = {0, -10, 0};
  parent.Play(false);
  for (const auto& p : parent.GetParticles()) EXPECT_FLOAT_EQ(p.position.y, 10.0f);
  Frames(30);
  for (const auto& p : parent.GetParticles()) EXPECT_LT(p.position.y, 10.0f - 1.0f);
}

TEST_F(ParticleTest, MeshShapeEmitsFromTheMeshSurface) {
  parent.rateOverTime = 0;
  parent.burstCount = 200;
  parent.startSpeed = 0;
  parent.SetShapeMesh(engine::BuildPrimitiveMesh(engine::PrimitiveShape::Cube, {2, 2, 2}));
  EXPECT_EQ(parent.shape, engine::EmissionShape::Mesh);
  parent.Play(false);
  ASSERT_EQ(parent.GetParticleCount(), 200);
  for (const auto& p : parent.GetParticles()) {
    const float m =
        std::max({std::abs(p.position.x), std::abs(p.position.y), std::abs(p.position.z)});
    EXPECT_NEAR(m, 1.0f, 1e-4f);  // on a face of the cube
  }
}

TEST_F(ParticleTest, DustFromABakedCharacter) {
  // A character whose skinned mesh is baked in its current pose and handed to its dust effect.
  engine::SceneObject& body = Create("Body");
  body.GetTransform().SetPosition({3, 0, 0});
  engine::SceneObject& bone = Create("Bone");
  bone.GetTransform().SetParent(&body.GetTransform(), false);
  auto& skin = body.AddComponent<engine::SkinnedMeshRenderer>();
  skin.shape = engine::PrimitiveShape::Cube;
  skin.size = {1, 1, 1};
  skin.bones = {&bone.GetTransform()};
  skin.GetSharedMesh();
  bone.GetTransform().SetLocalPosition({0, 2, 0});  // the pose has moved up by 2

  child.GetTransform().SetParent(&body.GetTransform(), false);
  child.rateOverTime = 0;
  child.burstCount = 50;
  child.startSpeed = 0;
  child.SetShapeMesh(skin.BakeMesh());
  child.Play();
  skin.SetEnabled(false);
  EXPECT_FALSE(skin.IsVisible());
  ASSERT_EQ(child.GetParticleCount(), 50);
  for (const auto& p : child.GetParticles()) {
    EXPECT_NEAR(p.position.x, 3.0f, 0.5f + 1e-4f);
    EXPECT_NEAR(p.position.y, 2.0f, 0.5f + 1e-4f);
  }
}

TEST_F(ParticleTest, MeshShapeWithoutAMeshEmitsNothing) {
  parent.shape = engine::EmissionShape::Mesh;
  parent.burstCount = 5;
  parent.Play(false);
  Frames(10);
  EXPECT_EQ(parent.GetParticleCount(), 0);
}

TEST_F(ParticleTest, SameSeedSameParticles) {
  ParticleEffect& other = Make("Twin", nullptr);
  for (ParticleEffect* e : {&parent, &other}) {
    e->shape = engine::EmissionShape::Sphere;
    e->burstCount = 20;
    e->randomSeed = 42;
    e->Play(false);
  }
  ASSERT_EQ(parent.GetParticleCount(), other.GetParticleCount());
  for (int i = 0; i < parent.GetParticleCount(); ++i)
    EXPECT_EQ(parent.GetParticles()[static_cast<size_t>(i)].position,
              other.GetParticles()[static_cast<size_t>(i)].position);
}

}  // namespace
}  // namespace render_test
