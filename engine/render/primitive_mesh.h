#pragma once
// Primitive shapes that renderers draw when no mesh is given, and their meshes. Sizes are the
// extents along x, y and z (a sphere of size (1, 1, 1) has radius 0.5; a capsule or cylinder
// of size (1, 2, 1) is 2 tall along y), centred on the object's origin.

#include <memory>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace engine {

enum class PrimitiveShape { None = 0, Cube = 1, Sphere = 2, Capsule = 3, Cylinder = 4, Quad = 5 };

/// A new mesh of `shape` with extents `size` (an empty mesh for None). A quad lies in the
/// x-y plane facing -z.
std::shared_ptr<Mesh> BuildPrimitiveMesh(PrimitiveShape shape, const Vec3& size);

}  // namespace engine
