/*
 * Draws development panels over the game with Dear ImGui: a scene tree, an inspector, frame
 * timings and a panel supplied by the game. The widgets are rebuilt from live engine state on each
 * draw, and the selection made in the tree is what the inspector shows. A field value goes to
 * JSON, through a widget and back through the field's codec, with the resulting error text kept
 * for display. Game buttons are only recorded while drawing; a separate call to RunPressedAction
 * runs the action.
 */
#include "frontend/dev_overlay.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"
#include "engine/runtime/frame_profile.h"
#include "frontend/window.h"

namespace frontend {
namespace {

// Reads an edited value: references and templates are not resolved here, they stay as authored.
class OverlayReadContext : public engine::ReadContext {
 public:
  OverlayReadContext() { registry = &engine::TypeRegistry::Global(); }
  void RequestRef(const std::string&, const std::string& path,
                  std::function<std::string(engine::Object*)>) override {
    // Nothing would resolve a queued reference here, so the request is turned into an error that
    // the inspector can show.
    Error(path, "references are not edited in the overlay");
  }
  engine::SceneObject* LoadTemplate(const std::string&, const std::string& path) override {
    Error(path, "templates are not edited in the overlay");
    return nullptr;
  }
};

// Applies `value` through the field's codec; returns the first error or "".
std::string ApplyField(const engine::FieldInfo& field, void* address, const nlohmann::json& value) {
  // A new context for each edit keeps errors of earlier edits out of this result.
  OverlayReadContext ctx;
  ctx.file = "overlay";
  // The codec writes straight into the live object; the field name serves as the path in error
  // messages.
  field.codec->Read(address, value, ctx, field.name);
  return ctx.errors.empty() ? std::string() : ctx.errors.front().ToString();
}

}  // namespace

DevOverlay::DevOverlay(Window& window) : window_(window) {
  IMGUI_CHECKVERSION();
  // The context must exist before the style and the backends are set up, since they work on the
  // current context.
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini next to the user's files
  ImGui::StyleColorsDark();
  if (!ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.GlContext()) ||
      !ImGui_ImplOpenGL3_Init("#version 330 core"))
    engine::Log::Warning("The development overlay cannot start on this OpenGL context");
}

DevOverlay::~DevOverlay() {
  // Undoes the setup in reverse: the backends use the context while shutting down, so it is
  // destroyed last.
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

bool DevOverlay::HandleEvent(const SDL_Event& event) {
  // While hidden, the overlay claims no events and leaves them to the game.
  if (!visible_) return false;
  ImGui_ImplSDL2_ProcessEvent(&event);
  // True means ImGui wants the mouse, so the caller can keep a click on a panel from also reaching
  // the game.
  return ImGui::GetIO().WantCaptureMouse;
}

void DevOverlay::Draw(engine::Engine& engine, double drawSeconds, double frameSeconds) {
  if (!visible_) return;
  // Both backends start their frame before ImGui::NewFrame, which relies on the display size and
  // input they provide.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  DrawSceneTree(engine);
  DrawInspector();
  DrawFrame(engine, drawSeconds, frameSeconds);
  ImGui::SetNextWindowPos({10, 420}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({300, 120}, ImGuiCond_FirstUseEver);
  // ImGui requires End after each Begin, even when Begin returns false for a collapsed window.
  if (ImGui::Begin("Game")) DrawGamePanel();
  ImGui::End();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DevOverlay::DrawGamePanel() {
  // Calling an empty std::function would throw, so a missing panel source is answered with a note.
  if (!gamePanel_) {
    ImGui::TextDisabled("No game panel: nothing started a game.");
    return;
  }
  // A local panel for this draw, so a button's action can be moved out of it below.
  GamePanel panel = gamePanel_();
  if (!panel.heading.empty()) ImGui::TextUnformatted(panel.heading.c_str());
  for (const std::string& line : panel.lines) ImGui::BulletText("%s", line.c_str());
  for (size_t i = 0; i < panel.buttons.size(); ++i) {
    GamePanel::Button& button = panel.buttons[i];
    if (i > 0) ImGui::SameLine();
    ImGui::BeginDisabled(!button.enabled);
    // Kept for RunPressedAction instead of being run here, so that an action which changes the
    // scene does not do so while the panels are being drawn.
    if (ImGui::Button(button.label.c_str()) && button.enabled) pressed_ = std::move(button.press);
    ImGui::EndDisabled();
  }
}

// Presses a button by its label, without the mouse. It takes the first match that is enabled and
// has an action, so a disabled button of the same name is passed over. As with a real click, the
// action only runs at the next RunPressedAction; a second press before then replaces the first.
bool DevOverlay::PressGameButton(const std::string& label) {
  GamePanel panel = CurrentGamePanel();
  for (GamePanel::Button& button : panel.buttons)
    if (button.label == label && button.enabled && button.press) {
      pressed_ = std::move(button.press);
      return true;
    }
  return false;
}

void DevOverlay::RunPressedAction() {
  std::function<void()> action = std::move(pressed_);
  // A moved-from std::function has no specified content, so it is emptied explicitly. Doing this
  // before the call makes the action run once and lets it record a new one.
  pressed_ = nullptr;
  if (action) action();
}

void DevOverlay::DrawSceneTree(engine::Engine& engine) {
  ImGui::SetNextWindowPos({10, 10}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({300, 400}, ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Scene")) {
    ImGui::Text("%s", engine.GetActiveScene().GetName().c_str());
    for (engine::SceneObject* root : engine.GetActiveScene().GetRootObjects())
      DrawObjectNode(*root);
  }
  ImGui::End();
}

void DevOverlay::DrawObjectNode(engine::SceneObject& object) {
  // Each node uses the same "##active" and "##node" labels, so the instance id is what keeps their
  // widget state apart.
  ImGui::PushID(object.GetInstanceId());
  bool active = object.IsActiveSelf();
  if (ImGui::Checkbox("##active", &active)) object.SetActive(active);
  ImGui::SameLine();
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (object.GetTransform().ChildCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
  if (selected_.Get() == &object) flags |= ImGuiTreeNodeFlags_Selected;
  if (!object.IsActiveInHierarchy())
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
  const bool open = ImGui::TreeNodeEx("##node", flags, "%s", object.GetName().c_str());
  // Repeats the test made before the node, so the active state must not change in between or the
  // colour stack would lose its balance.
  if (!object.IsActiveInHierarchy()) ImGui::PopStyleColor();
  // A click that only opens or closes the node leaves the selection alone.
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) {
    selected_ = engine::Ref<engine::SceneObject>(&object);
    // The old message belonged to an edit of the previous selection.
    editError_.clear();
  }
  if (open) {
    // A copy: toggling a child's flag may not change the list, but destroying may.
    const std::vector<engine::Transform*> children = object.GetTransform().Children();
    for (engine::Transform* child : children) DrawObjectNode(child->GetSceneObject());
    // TreePop is due only for an open node, while PopID below matches the PushID in either case.
    ImGui::TreePop();
  }
  ImGui::PopID();
}

void DevOverlay::DrawInspector() {
  ImGui::SetNextWindowPos({320, 10}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({380, 500}, ImGuiCond_FirstUseEver);
  if (!ImGui::Begin("Inspector")) {
    ImGui::End();
    return;
  }
  engine::SceneObject* object = selected_.Get();
  if (object == nullptr) {
    ImGui::TextDisabled("Select an object in the scene tree.");
    ImGui::End();
    return;
  }
  ImGui::Text("%s  (tag %s, layer %d)", object->GetName().c_str(), object->GetTag().c_str(),
              object->GetLayer());
  const engine::TypeRegistry& registry = engine::TypeRegistry::Global();
  for (const auto& owned : object->Components()) {
    engine::Component* component = owned.get();
    const engine::TypeInfo* type = registry.FindFor(*component);
    // The component's address keeps apart the fields of two components of the same type.
    ImGui::PushID(component);
    // An unregistered component still gets a header, but no fields.
    const std::string title = type != nullptr ? type->fullName : std::string("(unregistered)");
    if (auto* behaviour = dynamic_cast<engine::Behaviour*>(component)) {
      bool enabled = behaviour->IsEnabled();
      if (ImGui::Checkbox("##enabled", &enabled)) behaviour->SetEnabled(enabled);
      ImGui::SameLine();
    }
    if (ImGui::CollapsingHeader(title.c_str(), ImGuiTreeNodeFlags_DefaultOpen) && type != nullptr) {
      // Goes from the component's own type up through its bases: for an Image its fill fields come
      // first, then the colour it inherits from Graphic.
      for (const engine::TypeInfo* t = type; t != nullptr; t = t->Base()) {
        if (!t->fromObject) continue;
        // Field accessors take an untyped pointer, so each type in the chain has to supply the
        // address of its own part of the object.
        void* self = t->fromObject(component);
        if (self == nullptr) continue;
        for (const engine::FieldInfo& field : t->fields) {
          void* address = field.access(self);
          const std::optional<nlohmann::json> value = field.codec->ToJson(address);
          ImGui::PushID(field.name.c_str());
          // A value without a JSON form is described but cannot be edited.
          if (!value) {
            ImGui::TextDisabled("%s: (%s)", field.name.c_str(), field.codec->Describe().c_str());
          } else if (value->is_boolean()) {
            bool b = value->get<bool>();
            if (ImGui::Checkbox(field.name.c_str(), &b)) editError_ = ApplyField(field, address, b);
          } else if (value->is_number_integer()) {
            // Integers are tested before is_number, which is true for them as well; in the other
            // order they would get the float widget.
            int i = value->get<int>();
            if (ImGui::InputInt(field.name.c_str(), &i)) editError_ = ApplyField(field, address, i);
          } else if (value->is_number()) {
            float f = value->get<float>();
            if (ImGui::DragFloat(field.name.c_str(), &f, 0.01f))
              editError_ = ApplyField(field, address, f);
          } else {
            // Strings, arrays, objects and null are edited as JSON text, so a string keeps its
            // quotes in the box.
            std::string text = value->dump();
            char buffer[1024];
            // Leaves one byte of the buffer for the terminator: at most 1023 are copied.
            const size_t n = std::min(text.size(), sizeof buffer - 1);
            text.copy(buffer, n);
            buffer[n] = '\0';
            if (ImGui::InputText(field.name.c_str(), buffer, sizeof buffer,
                                 ImGuiInputTextFlags_EnterReturnsTrue)) {
              // With exceptions turned off, malformed text comes back as a discarded value; it is
              // reported and the field stays as it was.
              nlohmann::json edited = nlohmann::json::parse(buffer, nullptr, false);
              editError_ = edited.is_discarded() ? "not JSON: " + std::string(buffer)
                                                 : ApplyField(field, address, edited);
            }
          }
          ImGui::PopID();
        }
      }
    }
    ImGui::PopID();
  }
  if (!editError_.empty()) ImGui::TextColored({1, 0.4f, 0.4f, 1}, "%s", editError_.c_str());
  ImGui::End();
}

void DevOverlay::DrawFrame(engine::Engine& engine, double drawSeconds, double frameSeconds) {
  ImGui::SetNextWindowPos({710, 10}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({260, 360}, ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Frame")) {
    // A moving average that steadies the display: the first frame counts in full, each later one 5
    // percent, so 0.016 followed by 0.036 gives 0.017.
    smoothedFrame_ =
        smoothedFrame_ == 0 ? frameSeconds : smoothedFrame_ * 0.95 + frameSeconds * 0.05;
    // Shows 0 fps rather than dividing by zero before any time has been measured.
    ImGui::Text("%.1f fps (%.2f ms a frame)", smoothedFrame_ > 0 ? 1.0 / smoothedFrame_ : 0.0,
                smoothedFrame_ * 1000.0);
    ImGui::Text("game time %.2f s, frame %lld", engine.GetClock().time,
                engine.GetClock().frameCount);
    ImGui::Separator();
    const engine::FrameProfile& profile = engine.LastFrameProfile();
    for (int i = 0; i < engine::FrameProfile::kSectionCount; ++i) {
      const auto section = static_cast<engine::FrameSection>(i);
      ImGui::Text("%-16s %8.3f ms", engine::FrameProfile::Name(section),
                  profile.Seconds(section) * 1000.0);
    }
    // The drawing time comes from the caller, so it is added below the sections of the engine's
    // own profile.
    ImGui::Text("%-16s %8.3f ms", "Render", drawSeconds * 1000.0);
  }
  ImGui::End();
}

}  // namespace frontend
