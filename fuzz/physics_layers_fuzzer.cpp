// Fuzz target: the physics layer settings file (content/settings/physics_layers.json).
//
// For every input: the settings load or a ContentLoadError listing at least one error is
// raised, nothing else; settings with errors leave the table as it was; a loaded table names
// layer 0 "Default", finds every named layer by its name, and its collision rule is symmetric.

#include <cstdint>
#include <string>

#include "engine/assets/content_file.h"
#include "engine/physics/physics_layers.h"
#include "fuzz/fuzz_support.h"

namespace {

bool SameTable(const engine::PhysicsLayers& a, const engine::PhysicsLayers& b) {
  for (int i = 0; i < engine::PhysicsLayers::kCount; ++i)
    if (a.LayerToName(i) != b.LayerToName(i) || a.CollisionMask(i) != b.CollisionMask(i))
      return false;
  return a.DefaultRaycastMask() == b.DefaultRaycastMask() &&
         a.QueriesHitTriggers() == b.QueriesHitTriggers() &&
         a.DefaultGravity() == b.DefaultGravity();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(fuzz::Text(data, size));
  const std::string file = "settings/physics_layers.json";
  fuzz::LogGuard log;
  engine::PhysicsLayers::Reset();
  const engine::PhysicsLayers& before = engine::PhysicsLayers::Get();
  const engine::PhysicsLayers snapshot = before;
  try {
    engine::PhysicsLayers::LoadJson(engine::ParseContentJson(text, file), file);
  } catch (const engine::ContentLoadError& e) {
    fuzz::Check(!e.Errors().empty(), "a ContentLoadError lists no error");
    fuzz::Check(&engine::PhysicsLayers::Get() == &before &&
                    SameTable(engine::PhysicsLayers::Get(), snapshot),
                "settings with errors changed the table");
    return 0;
  }

  const engine::PhysicsLayers& table = engine::PhysicsLayers::Get();
  fuzz::Check(table.LayerToName(0) == "Default", "layer 0 is not \"Default\"");
  for (int i = 0; i < engine::PhysicsLayers::kCount; ++i) {
    const std::string& name = table.LayerToName(i);
    if (!name.empty())
      fuzz::Check(table.NameToLayer(name) == i, "a layer name finds another layer");
    for (int j = 0; j < engine::PhysicsLayers::kCount; ++j)
      fuzz::Check(table.LayersCollide(i, j) == table.LayersCollide(j, i),
                  "layers collide one way only");
  }
  return 0;
}
