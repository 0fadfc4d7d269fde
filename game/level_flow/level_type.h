#pragma once
// LevelType: the kind of a level, as the level catalogue and the analytics events tell it.

namespace Velmora::Leveling {

enum class LevelType : int { Regular = 0, Boss = 1 };

}  // namespace Velmora::Leveling
