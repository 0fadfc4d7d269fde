#pragma once
// RenderScale: the fraction of a screen's full pixel count along each side that the game draws
// at, chosen from measured frame times so that the frame rate holds its target on a device that
// cannot fill every pixel in time (a phone's high pixel ratio, a software renderer). The picture
// is drawn at the lower size and shown stretched to the screen.
//
// Frames are judged in windows of a fixed number of frames (fewer when they take longer than
// `windowSeconds` together, so that a device far too slow at first gets to its scale within
// seconds) by their mean duration, the window's slowest frame left out (a single stall does not
// count). A window that does not hold the target
// (its mean more than `holdMargin` over it) lowers the scale at once, by about the square root of
// the time over (the cost of drawing follows the pixel count, the square of the scale). The scale
// is raised again by one step only after `raiseAfter` windows in a row that held the target; a
// raise that proves too slow is undone and the wait before the next try doubles (up to
// `longestWait` windows), so the scale does not flip back and forth between two sizes. It never
// goes below `floor` nor above `ceiling`. The first window after a change is not judged: resizing
// the drawing buffers makes its frames slow.

#include <vector>

namespace engine {

class RenderScale {
 public:
  struct Settings {
    /// The frame time to hold (60 frames a second).
    double targetSeconds = 1.0 / 60.0;
    /// The lowest scale and the highest.
    double floor = 0.5;
    double ceiling = 1.0;
    /// Frames per window, and the time after which a window of at least `fewestFrames` closes
    /// early.
    int window = 30;
    double windowSeconds = 0.5;
    int fewestFrames = 3;
    /// A window whose mean is at or below targetSeconds * (1 + holdMargin) holds the target
    /// (frames shown at a display's rate measure a little over it); a slower one lowers the
    /// scale.
    double holdMargin = 0.04;
    /// Windows that held the target before the scale is raised a step; the longest wait.
    int raiseAfter = 4;
    int longestWait = 64;
    /// One raise multiplies the scale by this; one lowering by at most `smallestCut` and at
    /// least `largestCut`.
    double raiseStep = 1.1;
    double smallestCut = 0.95;
    double largestCut = 0.6;
  };

  RenderScale();
  explicit RenderScale(Settings settings);

  /// Feeds the duration of one frame. True when the scale changed with it.
  bool AddFrame(double seconds);
  double Scale() const { return scale_; }
  /// Changes the lowest scale (a screen of another pixel ratio); the scale is clamped to it.
  void SetFloor(double floor);
  const Settings& GetSettings() const { return settings_; }

 private:
  void Judge(double mean);
  void Change(double scale);

  Settings settings_;
  double scale_ = 1.0;
  std::vector<double> frames_;
  double windowSum_ = 0.0;
  bool skipWindow_ = false;
  int heldWindows_ = 0;
  int wait_ = 0;
  // The scale before the last raise, while the raise is on trial (negative otherwise).
  double beforeRaise_ = -1.0;
};

}  // namespace engine
