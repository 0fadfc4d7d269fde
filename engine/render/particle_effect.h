#pragma once
// ParticleEffect: emits and simulates particles for a front end to draw (as camera-facing quads
// in its material's colour).
//
// Playing: Play starts emitting (a running effect keeps its time; a stopped one starts over).
// An effect emits `rateOverTime` particles per second plus `burstCount` at once when it starts,
// for `duration` seconds, or until stopped when `looping`. It is playing while it emits or
// any of its particles lives. Stop with StopEmitting ends emission and lets the live particles
// die out; with StopEmittingAndClear it also removes them, and the effect stops playing at
// once. With `withChildren`, Play acts on every particle effect of the object and its active
// descendants, Stop, Clear and IsAlive on all of them (inactive ones included). With `playOnAwake`,
// the effect plays whenever it is enabled on an active object. Effects advance in scaled time after
// LateUpdate, only while their object is active.
//
// Emission shapes: Point (the origin), Sphere (inside a sphere of `shapeRadius`), Box (inside
// a box of `shapeSize`), Mesh (on the surface of the mesh given by SetShapeMesh, in the effect's
// local space, area-weighted; nothing is emitted without a mesh). Particles leave at `startSpeed`
// away from the shape's origin (from a mesh, along the surface normal).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/mesh.h"
#include "engine/render/particle.h"
#include "engine/render/renderer.h"

namespace engine {

enum class EmissionShape { Point = 0, Sphere = 1, Box = 2, Mesh = 3 };
enum class ParticleStopBehavior { StopEmitting = 0, StopEmittingAndClear = 1 };

class ParticleEffect : public Renderer {
 public:
  ParticleEffect();
  ~ParticleEffect() override;

  // ---- authored -----------------------------------------------------------------------------
  float duration = 1;
  bool looping = false;
  bool playOnAwake = true;
  /// Particles per second while emitting.
  float rateOverTime = 10;
  /// Particles emitted at once when the effect starts.
  int burstCount = 0;
  int maxParticles = 1000;
  float startLifetime = 1;
  float startSpeed = 1;
  float startSize = 0.1f;
  Color startColor;
  /// Acceleration in world units per second squared (e.g. (0, -9.81, 0)).
  Vec3 gravity{0.0f};
  EmissionShape shape = EmissionShape::Point;
  float shapeRadius = 0.5f;
  Vec3 shapeSize{1.0f};
  /// Seed of the effect's random numbers (the same seed gives the same particles).
  int randomSeed = 1;

  // ---- control ------------------------------------------------------------------------------
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  /// Removes every live particle (of the children too, with `withChildren`).
  void Clear(bool withChildren = true);

  /// Emitting, or with live particles.
  bool IsPlaying() const { return emitting_ || !particles_.empty(); }
  bool IsEmitting() const { return emitting_; }
  /// Playing, or (with `withChildren`) any descendant effect playing.
  bool IsAlive(bool withChildren = true) const;
  /// Seconds since the effect last started.
  float GetTime() const { return static_cast<float>(time_); }

  /// Mesh-shaped emission: emit from the surface of `mesh` (and set `shape` to Mesh).
  void SetShapeMesh(std::shared_ptr<const Mesh> mesh);
  const std::shared_ptr<const Mesh>& GetShapeMesh() const { return shapeMesh_; }

  const std::vector<Particle>& GetParticles() const { return particles_; }
  int GetParticleCount() const { return static_cast<int>(particles_.size()); }

  /// Advances emission and particles by `deltaTime` seconds (the engine calls it every frame).
  void Simulate(float deltaTime);

  void OnEnable() override;

 private:
  std::vector<ParticleEffect*> Family(bool withChildren, bool includeInactive);
  void PlaySelf();
  void StopSelf(ParticleStopBehavior behavior);
  void Emit(int count);
  float Random01();
  Vec3 SamplePoint(Vec3& direction);

  bool emitting_ = false;
  double time_ = 0;
  double emitCarry_ = 0;
  std::uint32_t rng_ = 0;
  std::vector<Particle> particles_;
  std::shared_ptr<const Mesh> shapeMesh_;
  std::vector<float> areaTable_;
};

}  // namespace engine
