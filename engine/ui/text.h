#pragma once
// Text: a graphic that shows a label.

#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text_anchor.h"

namespace engine {

class Text : public Graphic {
 public:
  std::string text;
  /// Glyph height in canvas pixels.
  int fontSize = 32;
  TextAnchor alignment = TextAnchor::MiddleCenter;

  const std::string& GetText() const { return text; }
  void SetText(std::string value) { text = std::move(value); }
};

}  // namespace engine
