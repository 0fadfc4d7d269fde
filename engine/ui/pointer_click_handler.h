#pragma once
// IPointerClickHandler: implemented by components that react to taps on UI elements. The event
// system finds the top-most element under a tap that takes clicks and calls OnPointerClick on
// every active, enabled handler of that element's object, or, when it has none, of its nearest
// ancestor that has one. A handler on a disabled behaviour is passed over.
//
//   class TapSurface : public engine::Behaviour, public engine::IPointerClickHandler {
//    public:
//     void OnPointerClick(const engine::PointerEventData& data) override;
//   };

#include "engine/ui/pointer_event_data.h"

namespace engine {

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

}  // namespace engine
