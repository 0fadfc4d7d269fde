#pragma once
// LayoutElement: what a child tells the layout row above it: leave me out, or use these
// preferred sizes when the row controls its children's sizes. A negative size means "not set"
// (the child's current size is used).

#include "engine/core/component.h"

namespace engine {

class LayoutElement : public Behaviour {
 public:
  bool ignoreLayout = false;
  float preferredWidth = -1.0f;
  float preferredHeight = -1.0f;
};

}  // namespace engine
