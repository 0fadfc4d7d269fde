/*
 * Feeds the browser's key, mouse, wheel and touch events to Dear ImGui. Start() registers static
 * callbacks that carry the PageInput as their user pointer and forward to its methods. Pointer
 * state, wheel steps and typed text gather in members between frames, and NewFrame() hands them to
 * ImGuiIO; key states and modifiers are written there as they arrive. SetDisplay() has to come
 * before the NewFrame() that should use its size. Stop() undoes Start().
 */
#include "web/page_input.h"

#include <emscripten/html5.h>

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <cstring>

namespace web {
namespace {

// The DOM's key codes of the keys Dear ImGui asks about (its KeysDown holds key codes).
constexpr int kF1 = 112;
// Start() copies these pairs into io.KeyMap, which makes Dear ImGui look up KeysDown by DOM code.
// Both Enter keys share 13 because the DOM's keyCode does not tell them apart.
constexpr std::pair<ImGuiKey, int> kKeyCodes[] = {
    {ImGuiKey_Tab, 9},         {ImGuiKey_LeftArrow, 37},
    {ImGuiKey_RightArrow, 39}, {ImGuiKey_UpArrow, 38},
    {ImGuiKey_DownArrow, 40},  {ImGuiKey_PageUp, 33},
    {ImGuiKey_PageDown, 34},   {ImGuiKey_Home, 36},
    {ImGuiKey_End, 35},        {ImGuiKey_Insert, 45},
    {ImGuiKey_Delete, 46},     {ImGuiKey_Backspace, 8},
    {ImGuiKey_Space, 32},      {ImGuiKey_Enter, 13},
    {ImGuiKey_Escape, 27},     {ImGuiKey_KeyPadEnter, 13},
    {ImGuiKey_A, 65},          {ImGuiKey_C, 67},
    {ImGuiKey_V, 86},          {ImGuiKey_X, 88},
    {ImGuiKey_Y, 89},          {ImGuiKey_Z, 90}};

// The pointer is the `this` given at registration, so the object must stay at its address while it
// listens.
PageInput& Input(void* user) {
  return *static_cast<PageInput*>(user);
}

// The result of Key() goes back to the browser: true suppresses the key's default action.
EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
  return Input(user).Key(static_cast<int>(e->keyCode), type == EMSCRIPTEN_EVENT_KEYDOWN,
                         e->repeat != 0, e->ctrlKey != 0, e->shiftKey != 0, e->altKey != 0,
                         e->metaKey != 0, e->key);
}

// The page's own handling of the canvas's pointer events (TouchInput's) decides their defaults.
EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  PageInput& input = Input(user);
  input.MouseMove(static_cast<float>(e->targetX), static_cast<float>(e->targetY));
  // The DOM numbers the middle button 1 and the right 2; Dear ImGui the other way round.
  const int button = e->button == 1 ? 2 : e->button == 2 ? 1 : e->button;
  // The position is already updated here, so a press lands where the event happened and not where
  // the pointer was before.
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) input.MouseButton(button, true);
  if (type == EMSCRIPTEN_EVENT_MOUSEUP) input.MouseButton(button, false);
  return EM_FALSE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* user) {
  // Pixels (the usual mode) are counted in notches of 100; lines and pages as they come.
  const double notches = e->deltaMode == DOM_DELTA_PIXEL ? e->deltaY / 100.0 : e->deltaY;
  // The DOM counts scrolling down as positive, Dear ImGui scrolling up: a deltaY of 100 pixels is
  // one notch and arrives as -1.
  Input(user).Wheel(static_cast<float>(-notches));
  return EM_FALSE;
}

// A finger is the left button at its point.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  PageInput& input = Input(user);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& touch = e->touches[i];
    // An event also lists fingers that did not change. The first changed one drives the single
    // pointer, and the loop then ends.
    if (!touch.isChanged) continue;
    input.MouseMove(static_cast<float>(touch.targetX), static_cast<float>(touch.targetY));
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) input.MouseButton(0, true);
    if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL)
      input.MouseButton(0, false);
    break;
  }
  return EM_FALSE;
}

}  // namespace

PageInput::~PageInput() {
  Stop();
}

// Needs a current Dear ImGui context and a current WebGL 2 context, which the GLSL version below
// is for. The result is that of the renderer's start; the listeners are on either way.
bool PageInput::Start() {
  ImGuiIO& io = ImGui::GetIO();
  io.BackendPlatformName = "sightline_page";
  for (const auto& [key, code] : kKeyCodes) io.KeyMap[key] = code;
  // Listening removes only by event type: the page's other canvas listeners of these types
  // (TouchInput's) end with the game, as these do.
  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(window, this, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(window, this, EM_TRUE, OnKey);
  emscripten_set_mousemove_callback(canvas_, this, EM_FALSE, OnMouse);
  emscripten_set_mousedown_callback(canvas_, this, EM_FALSE, OnMouse);
  // A release outside the canvas still ends a drag.
  emscripten_set_mouseup_callback(window, this, EM_FALSE, OnMouse);
  emscripten_set_wheel_callback(canvas_, this, EM_FALSE, OnWheel);
  emscripten_set_touchstart_callback(canvas_, this, EM_FALSE, OnTouch);
  emscripten_set_touchmove_callback(canvas_, this, EM_FALSE, OnTouch);
  emscripten_set_touchend_callback(canvas_, this, EM_FALSE, OnTouch);
  emscripten_set_touchcancel_callback(canvas_, this, EM_FALSE, OnTouch);
  listening_ = true;
  return ImGui_ImplOpenGL3_Init("#version 300 es");
}

void PageInput::Stop() {
  // Makes a second call harmless, such as the destructor's after an explicit Stop().
  if (!listening_) return;
  listening_ = false;
  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  // Registering a null callback removes the listener, so that no later event reaches this object
  // through a stale pointer.
  emscripten_set_keydown_callback(window, nullptr, EM_TRUE, nullptr);
  emscripten_set_keyup_callback(window, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousemove_callback(canvas_, nullptr, EM_FALSE, nullptr);
  emscripten_set_mousedown_callback(canvas_, nullptr, EM_FALSE, nullptr);
  emscripten_set_mouseup_callback(window, nullptr, EM_FALSE, nullptr);
  emscripten_set_wheel_callback(canvas_, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchstart_callback(canvas_, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchmove_callback(canvas_, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchend_callback(canvas_, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchcancel_callback(canvas_, nullptr, EM_FALSE, nullptr);
  ImGui_ImplOpenGL3_Shutdown();
}

void PageInput::SetDisplay(double cssWidth, double cssHeight, double pixelRatio) {
  // The lower bounds keep the size and scale positive even for a canvas collapsed to 0 x 0, which
  // becomes 1 x 1.
  cssWidth_ = std::max(1.0, cssWidth);
  cssHeight_ = std::max(1.0, cssHeight);
  pixelRatio_ = std::max(0.01, pixelRatio);
}

void PageInput::NewFrame() {
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = {static_cast<float>(cssWidth_), static_cast<float>(cssHeight_)};
  io.DisplayFramebufferScale = {static_cast<float>(pixelRatio_), static_cast<float>(pixelRatio_)};
  const double now = emscripten_get_now() / 1000.0;
  // Dear ImGui needs a positive time step, so 1/60 s stands in when there is no earlier frame or
  // the clock has not advanced.
  io.DeltaTime = lastTime_ > 0 && now > lastTime_ ? static_cast<float>(now - lastTime_) : 1 / 60.0f;
  lastTime_ = now;
  io.MousePos = {mouseX_, mouseY_};
  for (int b = 0; b < kButtons; ++b) {
    // A tap that starts and ends between two frames leaves held_ false but pressed_ true: the
    // button reads down for this one frame and up in the next, so the click is not lost.
    io.MouseDown[b] = held_[b] || pressed_[b];
    pressed_[b] = false;
  }
  io.MouseWheel += wheel_;
  wheel_ = 0;
  if (!text_.empty()) io.AddInputCharactersUTF8(text_.c_str());
  text_.clear();
}

void PageInput::MouseMove(float x, float y) {
  mouseX_ = x;
  mouseY_ = y;
}

void PageInput::MouseButton(int button, bool down) {
  // Button numbers outside the arrays are dropped.
  if (button < 0 || button >= kButtons) return;
  held_[button] = down;
  if (down) pressed_[button] = true;
}

void PageInput::Wheel(float steps) {
  // Steps made while the overlay is hidden are discarded; otherwise they would add up and scroll
  // it in one jump when it opens.
  if (overlay_ != nullptr && overlay_->Visible()) wheel_ += steps;
}

// Returns whether the key is the overlay's, and so kept from the browser. Before Attach() has
// given an overlay, no key is.
bool PageInput::Key(int keyCode, bool down, bool repeat, bool ctrl, bool shift, bool alt, bool meta,
                    const char* text) {
  if (overlay_ == nullptr) return false;
  if (keyCode == kF1) {
    // Auto-repeat is ignored, or holding the key would flicker the overlay on and off.
    if (down && !repeat) overlay_->Toggle();
    return true;  // not the browser's help
  }
  if (!overlay_->Visible()) return false;
  ImGuiIO& io = ImGui::GetIO();
  if (keyCode >= 0 && keyCode < static_cast<int>(IM_ARRAYSIZE(io.KeysDown)))
    io.KeysDown[keyCode] = down;
  io.KeyCtrl = ctrl;
  io.KeyShift = shift;
  io.KeyAlt = alt;
  io.KeySuper = meta;
  // A key that types one character (the DOM names the others: "Enter", "ArrowLeft", ...).
  const bool typesCharacter =
      text != nullptr && text[0] != '\0' &&
      (std::strlen(text) == 1 || static_cast<unsigned char>(text[0]) >= 0x80) &&
      std::strlen(text) <= 4;
  // "a" (one byte) and "é" (two bytes, the first at least 0x80) pass the test, while "F2" starts
  // with an ASCII byte and is longer than one. Ctrl and meta combinations are shortcuts and type
  // nothing. The text waits in text_ for NewFrame().
  if (down && typesCharacter && !ctrl && !meta && io.WantTextInput) text_ += text;
  return io.WantCaptureKeyboard;
}

}  // namespace web
