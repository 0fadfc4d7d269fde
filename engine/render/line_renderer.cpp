/*
 * Stores the points of a line and answers for them by index or as a world-space list, and passes
 * its colour through to the first material. Indexed access is bounds-checked against the current
 * point count, so the count has to be set before points are written one by one.
 */
#include "engine/render/line_renderer.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {

LineRenderer::LineRenderer() = default;
LineRenderer::~LineRenderer() = default;

void LineRenderer::SetPositionCount(int count) {
  // A negative count empties the line. Shrinking drops points from the end, and growing keeps the
  // existing ones.
  positions.resize(static_cast<size_t>(std::max(0, count)), Vec3(0.0f));
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= GetPositionCount()) {
    Log::Error("Line point " + std::to_string(index) + " is out of range (the line has " +
                   std::to_string(GetPositionCount()) + ")",
               this);
    return Vec3(0.0f);
  }
  return positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int index, const Vec3& position) {
  if (index < 0 || index >= GetPositionCount()) {
    Log::Error("Line point " + std::to_string(index) + " is out of range (the line has " +
                   std::to_string(GetPositionCount()) + ")",
               this);
    // The list does not grow to fit: with 3 points, index 3 is logged and the write is dropped.
    return;
  }
  positions[static_cast<size_t>(index)] = position;
}

std::vector<Vec3> LineRenderer::GetWorldPositions() const {
  if (useWorldSpace) return positions;
  std::vector<Vec3> out;
  out.reserve(positions.size());
  for (const Vec3& p : positions) out.push_back(GetTransform().TransformPoint(p));
  return out;
}

Color LineRenderer::GetColor() const {
  const Material* m = GetMaterial();
  return m != nullptr ? m->GetColor() : Color::White();
}

void LineRenderer::SetColor(const Color& color) {
  // A material is needed to hold the colour, so one is made on the first call; later calls find it
  // and only change its colour.
  if (GetMaterial() == nullptr) SetMaterial(std::make_shared<Material>("Unlit", "Unlit"));
  GetMaterial()->SetColor(color);
}

}  // namespace engine
