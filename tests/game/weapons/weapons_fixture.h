#pragma once
// WeaponsTest: an engine test with the weapons test types registered and helpers that make
// shoot targets, effect and beam templates, and step frames until something happens.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_effect.h"
#include "tests/game/weapons/weapons_test_types.h"
#include "tests/support/engine_test.h"

namespace weapons_test {

class WeaponsTest : public testing_support::EngineTest {
 protected:
  WeaponsTest() { RegisterTestTypes(); }

  /// An active shoot target at `position`.
  TestShootTarget& MakeTarget(const std::string& name, const engine::Vec3& position) {
    engine::SceneObject& object = Create(name);
    object.GetTransform().SetPosition(position);
    return object.AddComponent<TestShootTarget>();
  }

  /// A template (an object of no scene) carrying a particle effect.
  engine::ParticleEffect& EffectTemplate(const std::string& name) {
    return Template(name).AddComponent<engine::ParticleEffect>();
  }
  /// A template carrying a line renderer with an opaque material.
  engine::LineRenderer& BeamTemplate(const std::string& name) {
    auto& line = Template(name).AddComponent<engine::LineRenderer>();
    line.SetColor(engine::Color{1, 0, 0, 1});
    return line;
  }
  engine::SceneObject& Template(const std::string& name) {
    templates_.push_back(engine::SceneObject::CreateDetached(name));
    return *templates_.back();
  }

  /// Objects of the active scene named `name`.
  std::vector<engine::SceneObject*> Named(const std::string& name) {
    std::vector<engine::SceneObject*> out;
    for (engine::SceneObject* o : ActiveScene().AllObjects())
      if (o->GetName() == name) out.push_back(o);
    return out;
  }

  double RealNow() { return Eng().GetClock().realTime; }
  /// Runs frames until `done` holds (at most `limit` seconds of real time); returns the real
  /// seconds that passed.
  double RunUntil(const std::function<bool()>& done, double limit = 30.0) {
    const double start = RealNow();
    while (!done() && RealNow() - start < limit) Frames(1);
    return RealNow() - start;
  }
  /// Runs frames until `seconds` of real time have passed since `since`.
  void RunUntilReal(double since, double seconds) {
    while (RealNow() - since < seconds) Frames(1);
  }

 private:
  std::vector<std::unique_ptr<engine::SceneObject>> templates_;
};

}  // namespace weapons_test
