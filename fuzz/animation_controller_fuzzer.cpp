// Fuzz target: animation controller assets, parsed as a controller file is and then played on
// an object that has the children the curves name, with every parameter changed frame by frame
// and every state jumped to.
//
// For every input: parsing answers with a linked asset or a ContentLoadError listing at least
// one error; a linked asset plays, in short frames and in one long one, without fault and
// without a frame that does not end; each layer is always in one of its states.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/animation/animation_controller.h"
#include "engine/animation/animation_controller_loader.h"
#include "engine/core/scene_object.h"
#include "engine/runtime/engine.h"
#include "fuzz/fuzz_support.h"

namespace {

// The objects along `path` ("A/B": child B of child A) under `root`, made where missing.
void MakePath(engine::Transform& root, const std::string& path, int& budget) {
  engine::Transform* at = &root;
  std::size_t start = 0;
  while (start < path.size() && budget > 0) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) {
      const std::string name = path.substr(start, end - start);
      engine::Transform* next = at->Find(name);
      if (next == nullptr) {
        --budget;
        next = &at->AdoptChild(engine::SceneObject::CreateDetached(name)).GetTransform();
      }
      at = next;
    }
    start = end + 1;
  }
}

void CheckStates(const engine::AnimationController& controller,
                 const engine::AnimationControllerAsset& asset) {
  for (int l = 0; l < controller.GetLayerCount(); ++l) {
    const engine::AnimationStateInfo info = controller.GetCurrentStateInfo(l);
    const auto& states = asset.layers[static_cast<std::size_t>(l)].states;
    if (states.empty()) continue;
    fuzz::Check(info.stateIndex >= 0 && info.stateIndex < static_cast<int>(states.size()) &&
                    states[static_cast<std::size_t>(info.stateIndex)].name == info.name,
                "a layer is in no state of its own");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::RegisterTypes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(fuzz::Text(data, size));
  fuzz::LogGuard log;
  std::shared_ptr<const engine::AnimationControllerAsset> asset;
  try {
    asset = engine::ParseAnimationController(text, "controller.json");
  } catch (const engine::ContentLoadError& e) {
    fuzz::Check(!e.Errors().empty(), "a ContentLoadError lists no error");
    return 0;
  }
  fuzz::Check(asset != nullptr, "a controller without errors gave no asset");

  engine::Engine engine;
  engine::SceneObject& actor = engine.CreateObject("Actor");
  int budget = 64;  // objects made for the curves' paths
  for (const engine::AnimationClip& clip : asset->clips)
    for (const engine::TransformCurve& curve : clip.curves)
      MakePath(actor.GetTransform(), curve.path, budget);
  auto& controller = actor.AddComponent<engine::AnimationController>();
  controller.SetController(asset);
  const std::shared_ptr<engine::ObjectControl> alive = controller.Control();

  const auto& parameters = controller.GetParameters();
  for (int frame = 0; frame < 120; ++frame) {
    if (!parameters.empty()) {
      const engine::AnimationParameter& p =
          parameters[static_cast<std::size_t>(frame) % parameters.size()];
      switch (p.type) {
        case engine::AnimationParameterType::Float:
          controller.SetFloat(p.name, static_cast<float>(frame % 7) * 0.5f - 1.5f);
          break;
        case engine::AnimationParameterType::Int:
          controller.SetInteger(p.name, frame % 5 - 2);
          break;
        case engine::AnimationParameterType::Bool:
          controller.SetBool(p.name, frame % 2 == 0);
          break;
        case engine::AnimationParameterType::Trigger:
          if (frame % 3 == 2)
            controller.ResetTrigger(p.name);
          else
            controller.SetTrigger(p.name);
          break;
      }
    }
    // Every state of every layer is jumped to once, at a time of its own.
    if (frame % 8 == 7) {
      const int jump = frame / 8;
      for (std::size_t l = 0; l < asset->layers.size(); ++l) {
        const auto& states = asset->layers[l].states;
        if (states.empty()) continue;
        controller.Play(states[static_cast<std::size_t>(jump) % states.size()].name,
                        static_cast<int>(l), static_cast<float>(jump % 4) * 0.4f);
      }
    }
    engine.Step(frame == 60 ? 30.0f : 1.0f / 60.0f);
    if (!engine::IsAlive(alive)) return 0;  // an event may destroy the controller
    CheckStates(controller, *asset);
  }
  return 0;
}
