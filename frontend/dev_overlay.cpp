/*
 * Draws the development panels with Dear ImGui and applies changes made in them to the live scene.
 * Draw runs one ImGui frame from start to finish, and each panel records its rectangle on the way;
 * Covers tests points against those rectangles until the next draw. Flag and field edits take
 * effect while their panel is being drawn. A game button only stores its action in `pressed_`, and
 * RunPressedAction runs it later.
 */
#include "frontend/dev_overlay.h"

#include <algorithm>
#include <string>
#include <vector>

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"
#include "engine/runtime/frame_profile.h"

namespace frontend {
namespace {

// Reads an edited value: references and templates are not resolved here, they stay as authored.
class OverlayReadContext : public engine::ReadContext {
 public:
  OverlayReadContext() { registry = &engine::TypeRegistry::Global(); }
  // Both overrides answer with an error, which ApplyField passes back to be shown in the
  // inspector.
  void RequestRef(const std::string&, const std::string& path,
                  std::function<std::string(engine::Object*)>) override {
    Error(path, "references are not edited in the overlay");
  }
  engine::SceneObject* LoadTemplate(const std::string&, const std::string& path) override {
    Error(path, "templates are not edited in the overlay");
    return nullptr;
  }
};

// Applies `value` through the field's codec; returns the first error or "".
std::string ApplyField(const engine::FieldInfo& field, void* address, const nlohmann::json& value) {
  // A new context for every edit keeps old errors out of the result. The empty string returned on
  // success also clears the message of an earlier failed edit.
  OverlayReadContext ctx;
  ctx.file = "overlay";
  field.codec->Read(address, value, ctx, field.name);
  return ctx.errors.empty() ? std::string() : ctx.errors.front().ToString();
}

}  // namespace

DevOverlay::DevOverlay(std::unique_ptr<Platform> platform) : platform_(std::move(platform)) {
  IMGUI_CHECKVERSION();
  // The ImGui context has to exist before Start, because the back ends attach to it.
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini next to the user's files
  ImGui::StyleColorsDark();
  if (!platform_->Start())
    engine::Log::Warning("The development overlay cannot start on this OpenGL context");
}

DevOverlay::~DevOverlay() {
  // The back ends stop while the ImGui context they belong to still exists, in the reverse of the
  // constructor's order.
  platform_->Stop();
  ImGui::DestroyContext();
}

bool DevOverlay::Covers(float x, float y) const {
  // Hiding the overlay leaves the last rectangles in `panels_`, so visibility has to be asked
  // first.
  if (!visible_) return false;
  for (const Rect& panel : panels_)
    if (panel.Contains(x, y)) return true;
  return false;
}

bool DevOverlay::BeginPanel(const char* title, int index, float wideX, float wideY, float wideWidth,
                            float wideHeight) {
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  constexpr float kMargin = 10;
  constexpr int kPanels = 4;
  // The widest layout puts the four panels side by side; a narrower window stacks them all.
  constexpr float kWideLayout = 980;
  if (display.x < kWideLayout) {
    // Too narrow for the panels side by side: one under the other, each the window's width.
    const float height = (display.y - kMargin) / kPanels - kMargin;
    // For a 360 by 640 display the height is (640 - 10) / 4 - 10 = 147.5, so the panels start at y
    // 10, 167.5, 325 and 482.5, and the last ends 10 above the bottom edge. The FirstUseEver
    // condition leaves a panel alone once it has been placed, so moves and resizes made by hand
    // last for the run.
    ImGui::SetNextWindowPos({kMargin, kMargin + static_cast<float>(index) * (height + kMargin)},
                            ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({display.x - 2 * kMargin, height}, ImGuiCond_FirstUseEver);
  } else {
    ImGui::SetNextWindowPos({wideX, wideY}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({wideWidth, wideHeight}, ImGuiCond_FirstUseEver);
  }
  // Never wider or taller than the window: what does not fit scrolls.
  ImGui::SetNextWindowSizeConstraints(
      {0, 0}, {std::max(1.0f, display.x - 2 * kMargin), std::max(1.0f, display.y - 2 * kMargin)});
  const bool open = ImGui::Begin(title);
  // Read after Begin, when the constraints and any dragging by the user have been applied, so the
  // rectangle is the one really shown.
  const ImVec2 pos = ImGui::GetWindowPos();
  const ImVec2 size = ImGui::GetWindowSize();
  panels_.push_back({pos.x, pos.y, size.x, size.y});
  return open;
}

// ImGui needs an End for every Begin, even one that returned false. Callers therefore call this
// whether or not BeginPanel reported an open panel, early returns included.
void DevOverlay::EndPanel() {
  ImGui::End();
}

void DevOverlay::Draw(engine::Engine& engine, double drawSeconds, double frameSeconds) {
  if (!visible_) return;
  // The back ends go first because ImGui::NewFrame uses the display size, time and input they
  // supply.
  ImGui_ImplOpenGL3_NewFrame();
  platform_->NewFrame();
  ImGui::NewFrame();
  // Emptied only now, so events that arrive between two draws are tested against the panels on
  // screen.
  panels_.clear();
  DrawSceneTree(engine);
  DrawInspector();
  DrawFrame(engine, drawSeconds, frameSeconds);
  if (BeginPanel("Game", 3, 10, 420, 300, 120)) DrawGamePanel();
  EndPanel();
  if (!problems_.empty()) {
    // Drawn last, so on top of the others, where the designer looks first.
    if (BeginPanel("Content", 0, 10, 540, 960, 200)) {
      ImGui::TextColored({1, 0.4f, 0.4f, 1}, "Not reloaded: the old content keeps playing.");
      for (const std::string& line : problems_) ImGui::TextWrapped("%s", line.c_str());
    }
    EndPanel();
  }
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DevOverlay::DrawGamePanel() {
  if (!gamePanel_) {
    ImGui::TextDisabled("No game panel: nothing started a game.");
    return;
  }
  // The panel is this function's own copy, so an action can be moved out of it below.
  GamePanel panel = gamePanel_();
  if (!panel.heading.empty()) ImGui::TextUnformatted(panel.heading.c_str());
  for (const std::string& line : panel.lines) ImGui::BulletText("%s", line.c_str());
  for (size_t i = 0; i < panel.buttons.size(); ++i) {
    GamePanel::Button& button = panel.buttons[i];
    if (i > 0) ImGui::SameLine();
    ImGui::BeginDisabled(!button.enabled);
    // Storing the action keeps it from changing the scene in the middle of the draw. A second
    // press before RunPressedAction replaces the first.
    if (ImGui::Button(button.label.c_str()) && button.enabled) pressed_ = std::move(button.press);
    ImGui::EndDisabled();
  }
  // Why a greyed button cannot act, once for the buttons that share the reason.
  std::vector<std::string> reasons;
  // Two buttons greyed for the same reason give one line, and the lines keep the order of the
  // buttons.
  for (const GamePanel::Button& button : panel.buttons)
    if (!button.enabled && !button.reason.empty() &&
        std::find(reasons.begin(), reasons.end(), button.reason) == reasons.end())
      reasons.push_back(button.reason);
  for (const std::string& reason : reasons) ImGui::TextWrapped("%s", reason.c_str());
}

bool DevOverlay::PressGameButton(const std::string& label) {
  // Asks the source for a new panel instead of using the drawn one, so this works while the
  // overlay is hidden. True means the action is stored, not that it has run.
  GamePanel panel = CurrentGamePanel();
  for (GamePanel::Button& button : panel.buttons)
    if (button.label == label && button.enabled && button.press) {
      pressed_ = std::move(button.press);
      return true;
    }
  return false;
}

void DevOverlay::ShowProblems(std::vector<std::string> lines) {
  problems_ = std::move(lines);
  // An empty list closes the "Content" panel but leaves the overlay's visibility as it was.
  if (!problems_.empty()) visible_ = true;
}

void DevOverlay::RunPressedAction() {
  std::function<void()> action = std::move(pressed_);
  // Cleared before the action runs, so an action that presses another button keeps that press for
  // the next call. The explicit null is needed because a moved-from std::function has no specified
  // content.
  pressed_ = nullptr;
  if (action) action();
}

void DevOverlay::DrawSceneTree(engine::Engine& engine) {
  if (BeginPanel("Scene", 0, 10, 10, 300, 400)) {
    ImGui::Text("%s", engine.GetActiveScene().GetName().c_str());
    for (engine::SceneObject* root : engine.GetActiveScene().GetRootObjects())
      DrawObjectNode(*root);
  }
  EndPanel();
}

void DevOverlay::DrawObjectNode(engine::SceneObject& object) {
  // Each node uses the same "##active" and "##node" labels, so the instance id is what tells their
  // widgets apart.
  ImGui::PushID(object.GetInstanceId());
  bool active = object.IsActiveSelf();
  if (ImGui::Checkbox("##active", &active)) object.SetActive(active);
  ImGui::SameLine();
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (object.GetTransform().ChildCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
  if (selected_.Get() == &object) flags |= ImGuiTreeNodeFlags_Selected;
  // The pop below asks the same question again, so nothing in between may change the object's
  // active state, or ImGui's style stack loses its balance.
  if (!object.IsActiveInHierarchy())
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
  const bool open = ImGui::TreeNodeEx("##node", flags, "%s", object.GetName().c_str());
  if (!object.IsActiveInHierarchy()) ImGui::PopStyleColor();
  // A click on the arrow only opens or closes the node. Selecting an object also drops the error
  // left by an edit to the previous one.
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) {
    selected_ = engine::Ref<engine::SceneObject>(&object);
    editError_.clear();
  }
  // TreeNodeEx pushes a level only when it returns true, so TreePop belongs inside this branch.
  if (open) {
    // A copy: toggling a child's flag may not change the list, but destroying may.
    const std::vector<engine::Transform*> children = object.GetTransform().Children();
    for (engine::Transform* child : children) DrawObjectNode(child->GetSceneObject());
    ImGui::TreePop();
  }
  ImGui::PopID();
}

void DevOverlay::DrawInspector() {
  if (!BeginPanel("Inspector", 1, 320, 10, 380, 500)) {
    EndPanel();
    return;
  }
  engine::SceneObject* object = selected_.Get();
  if (object == nullptr) {
    ImGui::TextDisabled("Select an object in the scene tree.");
    EndPanel();
    return;
  }
  ImGui::Text("%s  (tag %s, layer %d)", object->GetName().c_str(), object->GetTag().c_str(),
              object->GetLayer());
  const engine::TypeRegistry& registry = engine::TypeRegistry::Global();
  for (const auto& owned : object->Components()) {
    engine::Component* component = owned.get();
    const engine::TypeInfo* type = registry.FindFor(*component);
    // The component's address serves as the id, so two components of the same type on one object
    // do not share widget state.
    ImGui::PushID(component);
    const std::string title = type != nullptr ? type->fullName : std::string("(unregistered)");
    // Only components derived from Behaviour have an enabled flag, so others get no checkbox.
    if (auto* behaviour = dynamic_cast<engine::Behaviour*>(component)) {
      bool enabled = behaviour->IsEnabled();
      if (ImGui::Checkbox("##enabled", &enabled)) behaviour->SetEnabled(enabled);
      ImGui::SameLine();
    }
    if (ImGui::CollapsingHeader(title.c_str(), ImGuiTreeNodeFlags_DefaultOpen) && type != nullptr) {
      // Goes from the component's own type up through its bases, so derived fields are listed
      // first. `fromObject` gives the address as that type sees it, which the field's `access`
      // expects; a type that cannot supply one is skipped.
      for (const engine::TypeInfo* t = type; t != nullptr; t = t->Base()) {
        if (!t->fromObject) continue;
        void* self = t->fromObject(component);
        if (self == nullptr) continue;
        for (const engine::FieldInfo& field : t->fields) {
          void* address = field.access(self);
          // The value is read again on every draw, so changes made by the running game show up.
          // The JSON type it comes back as picks the widget, and a codec that gives no value
          // leaves the field read-only.
          const std::optional<nlohmann::json> value = field.codec->ToJson(address);
          ImGui::PushID(field.name.c_str());
          // The field's name on a line of its own and its value the panel's width under it, so
          // that neither is cut off on a narrow panel.
          if (!value) {
            ImGui::TextDisabled("%s: (%s)", field.name.c_str(), field.codec->Describe().c_str());
          } else if (value->is_boolean()) {
            bool b = value->get<bool>();
            if (ImGui::Checkbox(field.name.c_str(), &b)) editError_ = ApplyField(field, address, b);
          } else if (value->is_number_integer()) {
            // Integers also pass the general is_number test, so this branch has to come before it.
            ImGui::TextUnformatted(field.name.c_str());
            int i = value->get<int>();
            // A negative width stretches the item to the panel's right edge.
            ImGui::SetNextItemWidth(-1.0f);
            if (ImGui::InputInt("##value", &i)) editError_ = ApplyField(field, address, i);
          } else if (value->is_number()) {
            ImGui::TextUnformatted(field.name.c_str());
            float f = value->get<float>();
            ImGui::SetNextItemWidth(-1.0f);
            if (ImGui::DragFloat("##value", &f, 0.01f)) editError_ = ApplyField(field, address, f);
          } else {
            ImGui::TextUnformatted(field.name.c_str());
            ImGui::SetNextItemWidth(-1.0f);
            // Strings, nulls, arrays and objects are edited as JSON text, so a string keeps its
            // quotes: a Sprite shows as "icons/fire.png" with them, or as null when empty.
            std::string text = value->dump();
            char buffer[1024];
            // `copy` writes no terminator, so one byte is held back for it and at most 1023
            // characters are shown.
            const size_t n = std::min(text.size(), sizeof buffer - 1);
            text.copy(buffer, n);
            buffer[n] = '\0';
            // With this flag the edit counts only when Enter is pressed, so half-typed JSON is not
            // parsed.
            if (ImGui::InputText("##value", buffer, sizeof buffer,
                                 ImGuiInputTextFlags_EnterReturnsTrue)) {
              // The last argument turns exceptions off. Malformed text gives a discarded value,
              // and the field keeps what it had.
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
  EndPanel();
}

void DevOverlay::DrawFrame(engine::Engine& engine, double drawSeconds, double frameSeconds) {
  if (BeginPanel("Frame", 2, 710, 10, 260, 360)) {
    // The first frame seeds the average, and later ones weigh 5 percent: an average of 16 ms
    // followed by a 36 ms frame gives 15.2 + 1.8 = 17 ms. It moves only while this panel is open.
    smoothedFrame_ =
        smoothedFrame_ == 0 ? frameSeconds : smoothedFrame_ * 0.95 + frameSeconds * 0.05;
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
    // The drawing time is measured by the caller and is not part of the engine's profile, so it
    // gets its own line in the same format.
    ImGui::Text("%-16s %8.3f ms", "Render", drawSeconds * 1000.0);
  }
  EndPanel();
}

}  // namespace frontend
