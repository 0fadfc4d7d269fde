#pragma once
// UIView: the base of the UI framework's views that show and hide themselves by activating and
// deactivating their own object.

#include "engine/core/component.h"

namespace Framework::UI {

class UIView : public engine::Behaviour {
 public:
  /// Activates (true) or deactivates (false) the view's object.
  virtual void Show(bool show);
};

}  // namespace Framework::UI
