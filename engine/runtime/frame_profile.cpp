/*
 * Adds up the section times of a profiled frame and gives each section a fixed label for display.
 */
#include "engine/runtime/frame_profile.h"

namespace engine {

double FrameProfile::Total() const {
  double total = 0;
  for (double s : seconds) total += s;
  return total;
}

const char* FrameProfile::Name(FrameSection section) {
  switch (section) {
    case FrameSection::Physics:
      return "Physics";
    case FrameSection::Input:
      return "Input";
    case FrameSection::Start:
      return "Start";
    case FrameSection::Update:
      return "Update";
    case FrameSection::Routines:
      return "Routines";
    case FrameSection::Tweens:
      return "Tweens";
    case FrameSection::Animation:
      return "Animation";
    case FrameSection::LateUpdate:
      return "LateUpdate";
    case FrameSection::AfterLateUpdate:
      return "AfterLateUpdate";
    case FrameSection::Draw:
      return "Draw";
    case FrameSection::EndOfFrame:
      return "EndOfFrame";
    case FrameSection::Destroy:
      return "Destroy";
    case FrameSection::SceneLoad:
      return "SceneLoad";
  }
  // Reached only by a value outside the enumerators, such as 13 cast to FrameSection, since
  // SceneLoad is 12 and all have cases; with no default label, compilers can warn about a new
  // section left out.
  return "?";
}

}  // namespace engine
