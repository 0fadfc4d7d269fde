#pragma once
// Loadscreen: marks the loading screen's panel. It has no behaviour of its own.

#include "engine/core/component.h"

namespace Framework::UI {

class Loadscreen : public engine::Behaviour {};

}  // namespace Framework::UI
