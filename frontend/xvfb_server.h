#pragma once
// XvfbServer: a private virtual X server (Xvfb) for window tests and benchmarks on machines
// without a display. It picks a free display number itself (-displayfd), points DISPLAY at it
// for this process, and is stopped when the object goes.

#include <memory>
#include <string>

namespace frontend {

class XvfbServer {
 public:
  /// Whether the build found the Xvfb program.
  static bool Available();
  /// Starts Xvfb with a screen of `width` x `height` x 24; null with the reason in `error`.
  static std::unique_ptr<XvfbServer> Start(int width, int height, std::string& error);
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  /// ":<number>".
  const std::string& Display() const { return display_; }

 private:
  XvfbServer() = default;
  int pid_ = -1;
  std::string display_;
  std::string previousDisplay_;
  bool hadDisplay_ = false;
};

}  // namespace frontend
