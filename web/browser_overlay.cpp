#include "web/browser_overlay.h"

#include <imgui.h>

#include "web/page_input.h"

namespace web {

BrowserOverlay::BrowserOverlay(const char* canvas) {
  auto input = std::make_unique<PageInput>(canvas);
  input_ = input.get();
  overlay_ = std::make_unique<frontend::DevOverlay>(std::move(input));
  input_->Attach(overlay_.get());
}

BrowserOverlay::~BrowserOverlay() = default;

bool BrowserOverlay::Takes(const engine::Vec2& point) const {
  if (!overlay_->Visible()) return false;
  // The panels as last drawn answer for a tap that came with no move before it (a touch never
  // hovers first), and a widget held since a press on a panel keeps the pointer while it drags.
  // Dear ImGui's hover of the last frame is not asked: after a touch on a panel it stays there
  // and would take the next touch beside it.
  return overlay_->Covers(point.x, point.y) || ImGui::IsAnyItemActive();
}

void BrowserOverlay::Draw(engine::Engine& engine, double cssWidth, double cssHeight,
                          double pixelRatio, double drawSeconds, double frameSeconds) {
  if (!overlay_->Visible()) return;
  input_->SetDisplay(cssWidth, cssHeight, pixelRatio);
  overlay_->Draw(engine, drawSeconds, frameSeconds);
}

}  // namespace web
