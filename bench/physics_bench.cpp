// Ray casts: 100,000 rays through the physics service against scenes of 1,000 and 10,000
// colliders (boxes, spheres, capsules at a fixed density), side by side with a brute-force loop
// that tests every collider exactly, and with Bullet's own closest-hit ray test on the same
// world; then single casts that each follow a collider's move. Counters: "hits" (rays that hit
// something; the service and the brute force must agree) and "rays/s".

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runtime/engine.h"

namespace {

using engine::Vec3;

constexpr int kRays = 100000;
constexpr float kRayLength = 150.0f;

struct Ray {
  Vec3 origin;
  Vec3 direction;
};

struct Scene {
  std::unique_ptr<engine::Engine> engine;
  std::vector<engine::Collider*> colliders;
  std::vector<Ray> rays;
};

// Engines stack (the newest is current), so scenes go in the reverse order they came.
struct Scenes {
  std::map<int, std::unique_ptr<Scene>> byCount;
  std::vector<int> order;
  ~Scenes() {
    for (auto it = order.rbegin(); it != order.rend(); ++it) byCount[*it].reset();
  }
};

// One scene per collider count, built once and shared by the three ways of casting.
Scene& SceneFor(int count) {
  static Scenes scenes;
  auto& scene = scenes.byCount[count];
  if (scene) return *scene;
  scenes.order.push_back(count);
  scene = std::make_unique<Scene>();
  scene->engine = std::make_unique<engine::Engine>();
  std::mt19937 rng(1234u + static_cast<unsigned>(count));
  // About one collider per 10 square units of floor, in a layer 20 units high.
  const float side = std::sqrt(static_cast<float>(count) * 10.0f);
  std::uniform_real_distribution<float> x(0.0f, side), y(0.0f, 20.0f), unit(-1.0f, 1.0f);
  std::uniform_real_distribution<float> size(0.3f, 2.0f), angle(0.0f, 360.0f);
  for (int i = 0; i < count; ++i) {
    engine::SceneObject& object = scene->engine->CreateObject("Collider");
    object.GetTransform().SetPosition({x(rng), y(rng), x(rng)});
    object.GetTransform().SetEulerAngles({angle(rng), angle(rng), angle(rng)});
    switch (i % 3) {
      case 0: {
        auto& box = object.AddComponent<engine::BoxCollider>();
        box.SetSize({size(rng), size(rng), size(rng)});
        scene->colliders.push_back(&box);
        break;
      }
      case 1: {
        auto& sphere = object.AddComponent<engine::SphereCollider>();
        sphere.SetRadius(0.5f * size(rng));
        scene->colliders.push_back(&sphere);
        break;
      }
      default: {
        auto& capsule = object.AddComponent<engine::CapsuleCollider>();
        capsule.SetRadius(0.3f * size(rng));
        capsule.SetHeight(2.0f * size(rng));
        capsule.SetDirection(i % 2);
        scene->colliders.push_back(&capsule);
        break;
      }
    }
  }
  // Rays from anywhere over the floor, mostly level, as from a camera at standing height.
  for (int i = 0; i < kRays; ++i) {
    const Vec3 origin(x(rng), 1.0f + 0.9f * y(rng), x(rng));
    Vec3 direction(unit(rng), 0.3f * unit(rng), unit(rng));
    if (glm::length(direction) < 1e-3f) direction = {1, 0, 0};
    scene->rays.push_back({origin, glm::normalize(direction)});
  }
  // Let the broadphase settle its trees as a running game would have.
  scene->engine->StepFrames(5, 0.02f);
  return *scene;
}

void BM_ServiceRaycast(benchmark::State& state) {
  Scene& scene = SceneFor(static_cast<int>(state.range(0)));
  engine::PhysicsWorld& world = scene.engine->GetSystem<engine::PhysicsWorld>();
  const engine::LayerMask mask = engine::LayerMask::DefaultRaycastLayers();
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const Ray& ray : scene.rays)
      if (world.Raycast(ray.origin, ray.direction, kRayLength, mask)) ++hits;
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;
  state.counters["rays/s"] =
      benchmark::Counter(static_cast<double>(kRays), benchmark::Counter::kIsIterationInvariantRate);
}

// Every collider's exact shape and layer, gathered once (the scene does not move), then each
// ray tests them all.
void BM_BruteForceRaycast(benchmark::State& state) {
  Scene& scene = SceneFor(static_cast<int>(state.range(0)));
  const engine::LayerMask mask = engine::LayerMask::DefaultRaycastLayers();
  std::vector<engine::ColliderGeometry> shapes;
  for (const engine::Collider* collider : scene.colliders)
    if (mask.Contains(collider->GetSceneObject().GetLayer()))
      shapes.push_back(collider->ComputeGeometry());
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const Ray& ray : scene.rays) {
      // As the service does, so that both see the same unit direction to the last bit.
      const Vec3 direction = ray.direction / glm::length(ray.direction);
      float best = kRayLength;
      bool found = false;
      for (const engine::ColliderGeometry& shape : shapes) {
        float distance = 0.0f;
        Vec3 normal;
        if (shape.Raycast(ray.origin, direction, best, distance, normal)) {
          best = distance;
          found = true;
        }
      }
      if (found) ++hits;
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;
  state.counters["rays/s"] =
      benchmark::Counter(static_cast<double>(kRays), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_BulletRayTest(benchmark::State& state) {
  Scene& scene = SceneFor(static_cast<int>(state.range(0)));
  btDiscreteDynamicsWorld& world = scene.engine->GetSystem<engine::PhysicsWorld>().BulletWorld();
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const Ray& ray : scene.rays) {
      const Vec3 end = ray.origin + ray.direction * kRayLength;
      const btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
      const btVector3 to(end.x, end.y, end.z);
      btCollisionWorld::ClosestRayResultCallback callback(from, to);
      world.rayTest(from, to, callback);
      if (callback.hasHit()) ++hits;
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;
  state.counters["rays/s"] =
      benchmark::Counter(static_cast<double>(kRays), benchmark::Counter::kIsIterationInvariantRate);
}

// The price of poses changing between casts: one collider moves before every cast, so each
// cast first re-reads the poses of the whole scene.
void BM_RaycastAfterAMove(benchmark::State& state) {
  Scene& scene = SceneFor(static_cast<int>(state.range(0)));
  engine::PhysicsWorld& world = scene.engine->GetSystem<engine::PhysicsWorld>();
  engine::Transform& moving = scene.colliders.front()->GetTransform();
  const Vec3 home = moving.GetPosition();
  size_t i = 0;
  for (auto _ : state) {
    moving.SetPosition(home + Vec3(0.0f, 0.001f * static_cast<float>(i % 2), 0.0f));
    const Ray& ray = scene.rays[i++ % scene.rays.size()];
    benchmark::DoNotOptimize(world.Raycast(ray.origin, ray.direction, kRayLength,
                                           engine::LayerMask::DefaultRaycastLayers()));
  }
  moving.SetPosition(home);
}

BENCHMARK(BM_ServiceRaycast)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BruteForceRaycast)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulletRayTest)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaycastAfterAMove)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
