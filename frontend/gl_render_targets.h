#pragma once
// Framebuffers the renderer draws into before the frame reaches its target: a multisampled
// colour and depth buffer whose samples are resolved into the target (smooth edges), and the
// sun's shadow map (a depth texture compared on lookup). Both need the GL context current for
// their whole life.

namespace frontend {

class MultisampleTarget {
 public:
  /// `samples` is capped at what the implementation offers; 0 or 1 keeps no buffer at all.
  explicit MultisampleTarget(int samples);
  ~MultisampleTarget();
  MultisampleTarget(const MultisampleTarget&) = delete;
  MultisampleTarget& operator=(const MultisampleTarget&) = delete;

  /// The samples a pixel has (0 when the target is off).
  int Samples() const { return samples_; }
  /// Binds the buffer for drawing at `width` x `height` (made anew when the size changed).
  /// Returns false when the target is off (nothing is bound then).
  bool Begin(int width, int height);
  /// Resolves the samples into framebuffer `target` and binds it.
  void Resolve(unsigned target);

 private:
  void Free();
  int samples_ = 0;
  int width_ = 0, height_ = 0;
  unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
};

class ShadowMap {
 public:
  explicit ShadowMap(int size);
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  int Size() const { return size_; }
  /// Binds the map for drawing depth into it (cleared to far) and sets the viewport.
  void Begin();
  unsigned Texture() const { return texture_; }

 private:
  int size_ = 0;
  unsigned framebuffer_ = 0, texture_ = 0;
};

}  // namespace frontend
