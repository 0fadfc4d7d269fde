#pragma once
// LineRenderer: a line through points (a beam, a trail), drawn `width` wide in the colour of its
// first material. Points are in world space, or with `useWorldSpace` false in the object's
// local space.

#include <vector>

#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace engine {

class LineRenderer : public Renderer {
 public:
  LineRenderer();
  ~LineRenderer() override;

  /// Authored: the points in order.
  std::vector<Vec3> positions;
  /// Authored: width at the first and at the last point (interpolated between).
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  /// Authored: points are world positions (else local to the object).
  bool useWorldSpace = true;
  /// Authored: the last point joins the first.
  bool loop = false;

  int GetPositionCount() const { return static_cast<int>(positions.size()); }
  /// Resizes the point list (new points at the origin).
  void SetPositionCount(int count);
  /// Point `index`; out-of-range indices log an error (and read the origin).
  Vec3 GetPosition(int index) const;
  void SetPosition(int index, const Vec3& position);
  void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }
  /// The points in world space.
  std::vector<Vec3> GetWorldPositions() const;

  /// Sets both widths.
  void SetWidth(float width) { startWidth = endWidth = width; }
  float GetWidth() const { return startWidth; }

  /// The main colour of the first material (opaque white without one).
  Color GetColor() const;
  /// Sets the main colour of the first material, adding a "Unlit" material when there is none.
  void SetColor(const Color& color);
};

}  // namespace engine
