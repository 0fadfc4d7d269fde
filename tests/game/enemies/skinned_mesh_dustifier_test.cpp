// Turning a character's mesh into dust: the baked pose feeds the active dust effects, the mesh
// is hidden, and the skinned mesh is found again when it was missing at wake-up.

#include <gtest/gtest.h>

#include "engine/reflect/type_registry.h"
#include "engine/render/particle_effect.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/enemies/skinned_mesh_dustifier.h"
#include "tests/game/enemies/enemies_test_support.h"

namespace enemies_test {
namespace {

using engine::ParticleEffect;
using engine::SkinnedMeshRenderer;
using Misc::SkinnedMeshDustifier;

class DustifierTest : public ActorTest {
 protected:
  /// A character with its skinned mesh on child "Mesh", an active dust effect and one under an
  /// inactive object; the dustifier on the character's own object.
  SkinnedMeshDustifier& Character(bool withMesh = true) {
    engine::SceneObject& character = CreateInactive("Character");
    if (withMesh) {
      mesh = &Child(character, "Mesh").AddComponent<SkinnedMeshRenderer>();
      mesh->shape = engine::PrimitiveShape::Cube;
    }
    active = &Child(character, "Dust").AddComponent<ParticleEffect>();
    engine::SceneObject& spare = Child(character, "Spare");
    spare.SetActive(false);
    inactive = &Child(spare, "Dust").AddComponent<ParticleEffect>();
    active->playOnAwake = false;
    inactive->playOnAwake = false;
    auto& dustifier = character.AddComponent<SkinnedMeshDustifier>();
    dustifier.systems = {inactive, active};
    character.SetActive(true);
    return dustifier;
  }

  SkinnedMeshRenderer* mesh = nullptr;
  ParticleEffect* active = nullptr;
  ParticleEffect* inactive = nullptr;
};

TEST_F(DustifierTest, DustifyFiresTheActiveEffectsFromTheBakedPoseAndHidesTheMesh) {
  auto& dustifier = Character();
  EXPECT_EQ(dustifier.GetSkinnedMeshRenderer(), mesh);
  ASSERT_TRUE(engine::TypeRegistry::Global().InvokeMethod(dustifier, "Dustify", {}));

  EXPECT_FALSE(mesh->IsEnabled());
  EXPECT_EQ(active->shape, engine::EmissionShape::Mesh);
  ASSERT_NE(active->GetShapeMesh(), nullptr);
  EXPECT_EQ(active->GetShapeMesh()->vertices.size(), mesh->GetSharedMesh()->vertices.size());
  EXPECT_TRUE(active->IsPlaying());
  // The effect under an inactive object was skipped.
  EXPECT_EQ(inactive->shape, engine::EmissionShape::Point);
  EXPECT_EQ(inactive->GetShapeMesh(), nullptr);
  EXPECT_FALSE(inactive->IsPlaying());
}

TEST_F(DustifierTest, WithoutAnActiveEffectOnlyTheMeshIsHidden) {
  auto& dustifier = Character();
  active->GetSceneObject().SetActive(false);
  dustifier.Dustify();
  EXPECT_FALSE(mesh->IsEnabled());
  EXPECT_FALSE(active->IsPlaying());
  EXPECT_FALSE(inactive->IsPlaying());
}

TEST_F(DustifierTest, AMeshMissingAtWakeUpIsLookedUpAgain) {
  auto& dustifier = Character(false);
  EXPECT_EQ(dustifier.GetSkinnedMeshRenderer(), nullptr);
  dustifier.Dustify();  // still none: nothing to bake, nothing fired
  EXPECT_FALSE(active->IsPlaying());

  mesh = &Child(dustifier.GetSceneObject(), "LateMesh").AddComponent<SkinnedMeshRenderer>();
  dustifier.Dustify();
  EXPECT_EQ(dustifier.GetSkinnedMeshRenderer(), mesh);
  EXPECT_FALSE(mesh->IsEnabled());
  EXPECT_TRUE(active->IsPlaying());
}

}  // namespace
}  // namespace enemies_test
