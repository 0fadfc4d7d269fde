#pragma once
// DevOverlay: the development overlay (F1), on Dear ImGui with its OpenGL3 back end and the input
// of the platform it runs on (a window's SDL2 back end, dev_overlay_window.cpp; the page's own in
// the browser build):
//   - "Scene": the loaded scene's tree, each object with its active flag (a checkbox);
//   - "Inspector": the selected object's components with their enabled flags and registered
//     fields, shown through their codecs and edited where the codec reads the edited value;
//   - "Frame": the engine's time per frame section, the drawing time and the frame rate;
//   - "Game": a panel the game start supplies (GamePanel: the playing scenario step, a button to
//     win or lose the level), empty until one is set. A pressed button's action waits for
//     RunPressedAction, which the session calls before its next engine step.
// While the overlay shows, a click or a touch on one of its panels (as they were last drawn) is
// the overlay's, never a tap, even when it comes before the overlay saw the pointer move there.
// On a narrow window (a phone's 360 points) the panels are stacked to the window's width, each
// scrolling its contents.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/runtime/engine.h"
#include "frontend/game_panel.h"

union SDL_Event;

namespace frontend {

class Window;

class DevOverlay {
 public:
  /// What the overlay needs of where it runs: Dear ImGui's platform back end and its OpenGL3
  /// back end set up for the context's shading language.
  class Platform {
   public:
    virtual ~Platform() = default;
    /// Starts both back ends on the current context; false when they cannot start.
    virtual bool Start() = 0;
    /// Gives Dear ImGui the display's size, the time and the input since the last frame.
    virtual void NewFrame() = 0;
    virtual void Stop() = 0;
  };

  /// Starts Dear ImGui on the window's context (which must be current), with the window's input.
  explicit DevOverlay(Window& window);
  /// Starts Dear ImGui on the current context with `platform`'s input.
  explicit DevOverlay(std::unique_ptr<Platform> platform);
  ~DevOverlay();
  DevOverlay(const DevOverlay&) = delete;
  DevOverlay& operator=(const DevOverlay&) = delete;

  bool Visible() const { return visible_; }
  void Toggle() { visible_ = !visible_; }

  /// Passes an event to the overlay; true when the overlay takes it, so that a click or a touch
  /// must not become a tap.
  bool HandleEvent(const SDL_Event& event);

  struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // window points from the top-left
    bool Contains(float px, float py) const {
      return px >= x && py >= y && px < x + width && py < y + height;
    }
  };
  /// The panels as last drawn (none while hidden).
  const std::vector<Rect>& PanelRects() const { return panels_; }
  /// Whether the window point (from the top-left) is on a panel that shows.
  bool Covers(float x, float y) const;

  /// Draws the overlay over the frame just drawn (only while visible).
  void Draw(engine::Engine& engine, double drawSeconds, double frameSeconds);

  /// The source of the "Game" panel's contents, asked once for every frame the overlay draws.
  void SetGamePanel(std::function<GamePanel()> panel) { gamePanel_ = std::move(panel); }
  /// The panel as its source gives it now (empty without one).
  GamePanel CurrentGamePanel() const { return gamePanel_ ? gamePanel_() : GamePanel{}; }
  /// Presses the enabled panel button labelled `label`, as a click on it does; false when the
  /// panel has no such button or it is disabled.
  bool PressGameButton(const std::string& label);
  /// Runs the action of the button pressed since the last call, if any.
  void RunPressedAction();

  /// Lines for the "Content" panel (the errors of content that could not be reloaded); lines
  /// show the overlay, no lines close the panel.
  void ShowProblems(std::vector<std::string> lines);
  const std::vector<std::string>& Problems() const { return problems_; }

 private:
  void DrawSceneTree(engine::Engine& engine);
  void DrawObjectNode(engine::SceneObject& object);
  void DrawInspector();
  void DrawFrame(engine::Engine& engine, double drawSeconds, double frameSeconds);
  /// Places panel `index` of four where it fits the display (first use only), keeps it inside
  /// the display, and begins it; remembers its rectangle.
  bool BeginPanel(const char* title, int index, float wideX, float wideY, float wideWidth,
                  float wideHeight);
  void EndPanel();

  std::unique_ptr<Platform> platform_;
  Window* window_ = nullptr;  // the window's overlay only
  bool visible_ = false;
  engine::Ref<engine::SceneObject> selected_;
  void DrawGamePanel();

  std::function<GamePanel()> gamePanel_;
  std::function<void()> pressed_;
  std::string editError_;
  double smoothedFrame_ = 0;
  std::vector<Rect> panels_;
  std::vector<std::string> problems_;
};

}  // namespace frontend
