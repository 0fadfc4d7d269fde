// Meshes: primitive shapes, mesh renderers, and baking a skinned mesh's pose.

#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "tests/support/engine_test.h"

namespace render_test {
namespace {

using engine::PrimitiveShape;
using engine::Vec3;

// Checks mesh geometry at three levels: the shapes BuildPrimitiveMesh makes, which mesh a
// MeshRenderer hands out, and how SkinnedMeshRenderer turns bone poses into vertex positions. The
// skinned tests share one small character with two bones. Those that pose it fix the binding
// first, then move a bone, bake, and compare the vertices with expected positions.
constexpr float kEps = 1e-4f;

// Uses EXPECT, so one wrong component does not hide the others and the calling test goes on.
void ExpectVec(const Vec3& got, const Vec3& want, float eps = kEps) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

struct PrimitiveCase {
  PrimitiveShape shape;
  Vec3 size;
};

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, FillsItsSizeAndFacesOutward) {
  const auto mesh = engine::BuildPrimitiveMesh(GetParam().shape, GetParam().size);
  ASSERT_GT(mesh->TriangleCount(), 0);
  // Max minus min is the extent and must equal the requested size. Max plus min is twice the
  // centre, so zero means the shape is centred on the origin. A {1, 2, 3} cube runs from {-0.5,
  // -1, -1.5} to {0.5, 1, 1.5}.
  ExpectVec(mesh->BoundsMax() - mesh->BoundsMin(), GetParam().size, 1e-3f);
  ExpectVec(mesh->BoundsMax() + mesh->BoundsMin(), Vec3(0.0f), 1e-3f);
  ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
  // Every face of these convex shapes looks away from the centre.
  for (size_t t = 0; t < mesh->triangles.size(); t += 3) {
    const Vec3& a = mesh->vertices[static_cast<size_t>(mesh->triangles[t])];
    const Vec3& b = mesh->vertices[static_cast<size_t>(mesh->triangles[t + 1])];
    const Vec3& c = mesh->vertices[static_cast<size_t>(mesh->triangles[t + 2])];
    // The cross product is the face normal given by the winding order, and a + b + c points from
    // the origin towards the triangle's centre. Swapping two indices flips the sign; a triangle
    // without area gives 0 and fails as well.
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), a + b + c), 0.0f) << "triangle " << t / 3;
  }
}

// Quad is not listed because a flat shape has no depth to fill and no outward side. It has its own
// checks below.
INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveTest,
                         ::testing::Values(PrimitiveCase{PrimitiveShape::Cube, {1, 2, 3}},
                                           PrimitiveCase{PrimitiveShape::Sphere, {1, 1, 1}},
                                           PrimitiveCase{PrimitiveShape::Sphere, {2, 4, 2}},
                                           PrimitiveCase{PrimitiveShape::Capsule,
                                                         {0.6f, 1.8f, 0.6f}},
                                           PrimitiveCase{PrimitiveShape::Cylinder, {1, 2, 1}}));

TEST(PrimitiveMeshTest, CubeAreaAndQuadFacing) {
  const auto cube = engine::BuildPrimitiveMesh(PrimitiveShape::Cube, {1, 2, 3});
  // The three face sizes add up to 2 + 6 + 3 = 11, and each occurs twice, so the area is 22. Six
  // faces of two triangles make the 12.
  EXPECT_NEAR(cube->SurfaceArea(), 2.0f * (1 * 2 + 2 * 3 + 1 * 3), 1e-4f);
  EXPECT_EQ(cube->TriangleCount(), 12);
  const auto quad = engine::BuildPrimitiveMesh(PrimitiveShape::Quad, {2, 1, 1});
  EXPECT_NEAR(quad->SurfaceArea(), 2.0f, 1e-5f);
  ExpectVec(quad->normals[0], {0, 0, -1});
  EXPECT_EQ(engine::BuildPrimitiveMesh(PrimitiveShape::None, {1, 1, 1})->VertexCount(), 0);
}

using RendererTest = testing_support::EngineTest;

TEST_F(RendererTest, MeshRendererDrawsItsPrimitiveOrAGivenMesh) {
  auto& r = Create("Box").AddComponent<engine::MeshRenderer>();
  r.size = {2, 2, 2};
  const auto first = r.GetMesh();
  EXPECT_EQ(r.GetMesh(), first);  // built once
  ExpectVec(first->BoundsMax(), {1, 1, 1});
  // Size is a plain field, so the next GetMesh has to notice the change itself and must not return
  // the mesh it built before.
  r.size = {4, 4, 4};
  ExpectVec(r.GetMesh()->BoundsMax(), {2, 2, 2});
  auto custom = engine::BuildPrimitiveMesh(PrimitiveShape::Quad, {1, 1, 1});
  r.SetMesh(custom);
  EXPECT_EQ(r.GetMesh(), custom);
  EXPECT_TRUE(r.IsVisible());
  r.SetEnabled(false);
  EXPECT_FALSE(r.IsVisible());
}

// A character: root with a skinned mesh, a hip bone at the origin and a head bone above it.
class SkinnedTest : public RendererTest {
 protected:
  // The order of the bones list sets the indices that bone weights use: 0 is the hip, 1 the head.
  // The capsule is 2 high and so spans y from -1 to 1, which puts the head bone at 0.8 inside its
  // upper end.
  SkinnedTest() : root(Create("Body")), hip(Create("Hip")), head(Create("Head")) {
    hip.GetTransform().SetParent(&root.GetTransform(), false);
    head.GetTransform().SetParent(&hip.GetTransform(), false);
    head.GetTransform().SetLocalPosition({0, 0.8f, 0});
    skin = &root.AddComponent<engine::SkinnedMeshRenderer>();
    skin->shape = PrimitiveShape::Capsule;
    skin->size = {0.6f, 2.0f, 0.6f};
    skin->bones = {&hip.GetTransform(), &head.GetTransform()};
  }
  engine::SceneObject& root;
  engine::SceneObject& hip;
  engine::SceneObject& head;
  engine::SkinnedMeshRenderer* skin = nullptr;
};

TEST_F(SkinnedTest, BakeAtRestGivesTheBoundMesh) {
  const auto bound = skin->GetSharedMesh();
  const auto baked = skin->BakeMesh();
  ASSERT_EQ(baked->VertexCount(), bound->VertexCount());
  for (int v = 0; v < baked->VertexCount(); ++v)
    ExpectVec(baked->vertices[static_cast<size_t>(v)], bound->vertices[static_cast<size_t>(v)]);
  EXPECT_EQ(baked->triangles, bound->triangles);
  // The bake is a plain mesh with the pose already applied, so it carries no weights.
  EXPECT_TRUE(baked->boneWeights.empty());
}

TEST_F(SkinnedTest, BakeFollowsTheBonesCurrentPose) {
  // Must come before the head turns, since these are the rest positions the bake is measured
  // against.
  const auto bound = skin->GetSharedMesh();
  // Turn the head bone a quarter about z: the top of the capsule swings to the side; moving the
  // whole character leaves the mesh unchanged in its own space.
  head.GetTransform().SetLocalRotation(engine::math::AngleAxis(90, {0, 0, 1}));
  root.GetTransform().SetPosition({10, 0, 0});
  const auto baked = skin->BakeMesh();
  int moved = 0;
  for (size_t v = 0; v < bound->vertices.size(); ++v) {
    const Vec3& rest = bound->vertices[v];
    const Vec3& now = baked->vertices[v];
    // The band from 0.3 to 0.5, around the midpoint 0.4 between the two bones, is left unchecked.
    // Above it, a rest point (0, 1, 0) lies 0.2 over the head's origin and swings to (-0.2, 0.8,
    // 0).
    if (rest.y > 0.5f) {
      // Follows the head: rotated about the head's origin at (0, 0.8, 0).
      const Vec3 expected =
          Vec3(0, 0.8f, 0) + engine::math::AngleAxis(90, {0, 0, 1}) * (rest - Vec3(0, 0.8f, 0));
      ExpectVec(now, expected);
      ++moved;
    } else if (rest.y < 0.3f) {
      ExpectVec(now, rest);  // follows the hip, which did not move
    }
  }
  // Without this the test would pass even if no vertex lay above 0.5.
  EXPECT_GT(moved, 10);
}

TEST_F(SkinnedTest, GivenWeightsBlendTheirBones) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->vertices = {{0, 0.4f, 0}};
  mesh->triangles = {0, 0, 0};
  engine::BoneWeight w;
  w.bone[0] = 0;
  w.bone[1] = 1;
  w.weight[0] = 0.5f;
  w.weight[1] = 0.5f;
  mesh->boneWeights = {w};
  // Bind poses record where the bones stand now, so they have to be taken before the head moves.
  mesh->bindPoses = {hip.GetTransform().WorldToLocalMatrix(),
                     head.GetTransform().WorldToLocalMatrix()};
  skin->SetSharedMesh(mesh);
  head.GetTransform().SetLocalPosition({0, 0.8f, 2});
  // The hip alone would leave the vertex at z = 0 and the head alone would carry it to z = 2; half
  // of each gives 1.
  ExpectVec(skin->BakeMesh()->vertices[0], {0, 0.4f, 1});
}

TEST_F(SkinnedTest, WithoutBonesTheMeshBakesAsItIs) {
  skin->bones.clear();
  // Binds again with the emptied list, so moving the head afterwards has no effect. The vertices
  // are compared exactly, not within kEps.
  skin->BindToBones();
  head.GetTransform().SetLocalPosition({0, 5, 0});
  const auto baked = skin->BakeMesh();
  EXPECT_EQ(baked->vertices, skin->GetSharedMesh()->vertices);
}

}  // namespace
}  // namespace render_test
