/*
 * Turns a stream of frame times into a drawing scale. AddFrame collects frames until a window
 * closes, then hands their mean to Judge, which may cut, raise or restore the scale through
 * Change. Change also throws away the frames gathered so far and marks the next window as
 * unjudged.
 */
#include "engine/render/render_scale.h"

#include <algorithm>
#include <cmath>

namespace engine {

RenderScale::RenderScale() : RenderScale(Settings{}) {}

RenderScale::RenderScale(Settings settings)
    : settings_(settings), scale_(settings.ceiling), wait_(settings.raiseAfter) {
  settings_.floor = std::min(settings_.floor, settings_.ceiling);
  // The window is fixed first because the clamp below needs an upper bound of at least 2.
  settings_.window = std::max(2, settings_.window);
  settings_.fewestFrames = std::clamp(settings_.fewestFrames, 2, settings_.window);
  frames_.reserve(static_cast<std::size_t>(settings_.window));
}

void RenderScale::SetFloor(double floor) {
  settings_.floor = std::min(floor, settings_.ceiling);
  if (scale_ < settings_.floor) Change(settings_.floor);
}

bool RenderScale::AddFrame(double seconds) {
  // Written as a negation so that NaN is rejected along with zero and negative times.
  if (!(seconds > 0.0)) return false;
  frames_.push_back(seconds);
  windowSum_ += seconds;
  const int count = static_cast<int>(frames_.size());
  const bool full = count >= settings_.window ||
                    (count >= settings_.fewestFrames && windowSum_ >= settings_.windowSeconds);
  if (!full) return false;
  const double sum = windowSum_;
  windowSum_ = 0.0;
  const double slowest = *std::max_element(frames_.begin(), frames_.end());
  const double mean =
      frames_.size() > 1 ? (sum - slowest) / static_cast<double>(frames_.size() - 1) : sum;
  frames_.clear();
  const double before = scale_;
  if (skipWindow_)
    skipWindow_ = false;
  else
    Judge(mean);
  return scale_ != before;
}

void RenderScale::Judge(double mean) {
  const double target = settings_.targetSeconds;
  const bool held = mean <= target * (1.0 + settings_.holdMargin);
  if (beforeRaise_ >= 0.0) {
    // The window after a raise decides whether the raise stays.
    const double previous = beforeRaise_;
    beforeRaise_ = -1.0;
    if (!held) {
      wait_ = std::min(settings_.longestWait, wait_ * 2);
      heldWindows_ = 0;
      Change(previous);
      return;
    }
  }
  if (!held) {
    heldWindows_ = 0;
    // With a target of 1/60 s, a mean of 1/30 s gives sqrt(0.5), about 0.71; a mean of 1/15 s
    // gives 0.5, which the default largestCut limits to 0.6.
    const double cut =
        std::clamp(std::sqrt(target / mean), settings_.largestCut, settings_.smallestCut);
    Change(std::max(settings_.floor, scale_ * cut));
    return;
  }
  if (++heldWindows_ < wait_ || scale_ >= settings_.ceiling) return;
  heldWindows_ = 0;
  const double raised = std::min(settings_.ceiling, scale_ * settings_.raiseStep);
  // Saved before Change overwrites scale_, so that a failed trial can go back to it.
  beforeRaise_ = scale_;
  Change(raised);
}

void RenderScale::Change(double scale) {
  if (scale == scale_) return;
  scale_ = scale;
  frames_.clear();
  windowSum_ = 0.0;
  skipWindow_ = true;
}

}  // namespace engine
