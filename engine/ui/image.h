#pragma once
// Image: a graphic that shows a picture (or a plain rectangle of its colour), optionally filled
// only in part (health bars, timers).

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Graphic {
 public:
  Sprite sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  /// Where a fill starts: for Horizontal 0 left / 1 right, for Vertical 0 bottom / 1 top.
  int fillOrigin = 0;
  /// Shown part of a Filled image, 0..1.
  float fillAmount = 1.0f;
  bool preserveAspect = false;

  const Sprite& GetSprite() const { return sprite; }
  void SetSprite(const Sprite& s) { sprite = s; }
  float GetFillAmount() const { return fillAmount; }
  /// Clamps to 0..1.
  void SetFillAmount(float amount);

  /// The part of `rect` a Filled image covers with a horizontal or vertical fill; the whole
  /// rect for other types and for radial fills (which a front end cuts itself).
  Rect FilledRect(const Rect& rect) const;
};

}  // namespace engine
