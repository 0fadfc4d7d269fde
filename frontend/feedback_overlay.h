#pragma once
// FeedbackOverlay: what answers the player's taps and the game's blows on the screen, added to a
// frame after it was built, so it changes nothing in the run:
//   - a ripple where a finger came down: a pale ring when the tap was taken, a red ring with a
//     cross when taps are off (so the player sees it was not);
//   - a white flash over what a shot hit (every mesh of it), fading in a fifth of a second;
//   - a floating gold "+N" when coins come in;
//   - a red vignette and a short camera shake when the character is hit;
//   - a cool tint while slow motion runs (the time scale below 1).
// Times are the game's real time in seconds; everything fades out on its own.

#include <string>
#include <vector>

#include "frontend/font_library.h"
#include "frontend/frame_data.h"

namespace frontend {

class FeedbackOverlay {
 public:
  static constexpr float kRippleSeconds = 0.35f;
  static constexpr float kCoinsSeconds = 1.2f;
  static constexpr float kHitSeconds = 0.6f;
  static constexpr float kFlashSeconds = 0.2f;

  /// A tap at `point` in canvas units (bottom-left origin); `taken` false when taps are off.
  void Tap(Vec2 point, bool taken, float now);
  void Coins(int change, float now);
  void PlayerHit(float now);
  /// A shot hit what the renderers `sources` draw (the MeshDraw::source values of its meshes).
  void Flash(std::vector<const void*> sources, float now);

  /// Adds what is alive at `now` to `frame` (its UI on top of everything, and the shake to its
  /// view); `timeScale` below 1 tints the screen.
  void Decorate(FrameData& frame, float now, float timeScale, FontLibrary& fonts);

  /// Feedback still alive at `now` (taps, coin labels, hits).
  int Alive(float now) const;

 private:
  struct Ripple {
    Vec2 point;
    bool taken;
    float at;
  };
  struct Label {
    std::string text;
    float at;
  };
  std::vector<Ripple> ripples_;
  std::vector<Label> labels_;
  struct Flashed {
    std::vector<const void*> sources;
    float at;
  };
  std::vector<Flashed> flashes_;
  float hitAt_ = -1e9f;
};

}  // namespace frontend
