/*
 * Emits and moves the particles of one effect. Playing seeds the random generator, resets the
 * clock and emits a burst; each Simulate step then ages and moves the live particles, removes the
 * expired ones and emits new ones at the set rate. SamplePoint chooses a local start point and
 * direction for the emission shape, and Emit turns them into world space. Stopping ends emission,
 * while particles already out live on unless they are cleared.
 */
#include "engine/render/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/particle_simulation.h"
#include "engine/runtime/engine.h"

namespace engine {

ParticleEffect::ParticleEffect() = default;
ParticleEffect::~ParticleEffect() = default;

void ParticleEffect::OnEnable() {
  if (Engine* engine = Engine::TryCurrent()) engine->GetSystem<ParticleSimulation>().Add(*this);
  if (playOnAwake) PlaySelf();
}

std::vector<ParticleEffect*> ParticleEffect::Family(bool withChildren, bool includeInactive) {
  if (!withChildren) return {this};
  return GetSceneObject().GetComponentsInChildren<ParticleEffect>(includeInactive);
}

void ParticleEffect::Play(bool withChildren) {
  // Play passes false for includeInactive, while Stop, Clear and IsAlive pass true and so also
  // reach inactive children.
  for (ParticleEffect* e : Family(withChildren, false)) e->PlaySelf();
}

void ParticleEffect::Stop(bool withChildren, ParticleStopBehavior behavior) {
  for (ParticleEffect* e : Family(withChildren, true)) e->StopSelf(behavior);
}

void ParticleEffect::Clear(bool withChildren) {
  for (ParticleEffect* e : Family(withChildren, true)) e->particles_.clear();
}

bool ParticleEffect::IsAlive(bool withChildren) const {
  auto* self = const_cast<ParticleEffect*>(this);
  for (ParticleEffect* e : self->Family(withChildren, true))
    if (e->IsPlaying()) return true;
  return false;
}

void ParticleEffect::PlaySelf() {
  // Playing an effect that is already emitting changes nothing: no restart and no second burst.
  if (emitting_) return;
  // Zero marks an unseeded generator, so a replay continues the sequence. Seed 0 gives state 1.
  if (rng_ == 0) rng_ = static_cast<std::uint32_t>(randomSeed) * 2654435761u + 1u;
  // The product can wrap round to 0, a state that xorshift would never leave.
  if (rng_ == 0) rng_ = 1;
  emitting_ = true;
  time_ = 0;
  emitCarry_ = 0;
  Emit(burstCount);
}

void ParticleEffect::StopSelf(ParticleStopBehavior behavior) {
  emitting_ = false;
  if (behavior == ParticleStopBehavior::StopEmittingAndClear) particles_.clear();
}

void ParticleEffect::SetShapeMesh(std::shared_ptr<const Mesh> mesh) {
  shapeMesh_ = std::move(mesh);
  shape = EmissionShape::Mesh;
  // Holds running area totals, one per triangle: areas 1 and 3 give 1 and 4. It is built only
  // here, so a different mesh has to come through this method. With a null mesh it stays empty and
  // Emit does nothing.
  areaTable_.clear();
  if (!shapeMesh_) return;
  float total = 0;
  const Mesh& m = *shapeMesh_;
  for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
    const Vec3& a = m.vertices[static_cast<size_t>(m.triangles[t])];
    const Vec3& b = m.vertices[static_cast<size_t>(m.triangles[t + 1])];
    const Vec3& c = m.vertices[static_cast<size_t>(m.triangles[t + 2])];
    total += 0.5f * glm::length(glm::cross(b - a, c - a));
    areaTable_.push_back(total);
  }
}

float ParticleEffect::Random01() {
  // xorshift32: small, fast and the same on every platform.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and always
  // below 1.
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

Vec3 ParticleEffect::SamplePoint(Vec3& direction) {
  auto randomDirection = [this] {
    // An even height z with an even angle spreads directions evenly over the sphere.
    const float z = 2.0f * Random01() - 1.0f;
    const float a = 6.2831853f * Random01();
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vec3(r * std::cos(a), r * std::sin(a), z);
  };
  switch (shape) {
    case EmissionShape::Point:
      direction = randomDirection();
      return Vec3(0.0f);
    case EmissionShape::Sphere: {
      direction = randomDirection();
      // The cube root fills the volume evenly: half the radius encloses an eighth of the volume,
      // and 0.125 maps to 0.5.
      return direction * (shapeRadius * std::cbrt(Random01()));
    }
    case EmissionShape::Box: {
      const Vec3 p((Random01() - 0.5f) * shapeSize.x, (Random01() - 0.5f) * shapeSize.y,
                   (Random01() - 0.5f) * shapeSize.z);
      // Points away from the box's centre, or in a random direction when the point is practically
      // at the centre.
      direction = glm::dot(p, p) > 1e-12f ? glm::normalize(p) : randomDirection();
      return p;
    }
    case EmissionShape::Mesh: {
      const Mesh& m = *shapeMesh_;
      const float pick = Random01() * areaTable_.back();
      // Larger triangles are picked more often. With totals 1 and 4, a pick of 2.5 finds the
      // second triangle.
      const size_t tri = static_cast<size_t>(
          std::lower_bound(areaTable_.begin(), areaTable_.end(), pick) - areaTable_.begin());
      const size_t t = std::min(tri, areaTable_.size() - 1) * 3;
      const Vec3& a = m.vertices[static_cast<size_t>(m.triangles[t])];
      const Vec3& b = m.vertices[static_cast<size_t>(m.triangles[t + 1])];
      const Vec3& c = m.vertices[static_cast<size_t>(m.triangles[t + 2])];
      float u = Random01();
      float v = Random01();
      // Folds the outer half of the parallelogram back into the triangle: 0.8 and 0.6 become 0.2
      // and 0.4.
      if (u + v > 1) {
        u = 1 - u;
        v = 1 - v;
      }
      const Vec3 n = glm::cross(b - a, c - a);
      direction = glm::dot(n, n) > 1e-12f ? glm::normalize(n) : randomDirection();
      return a + u * (b - a) + v * (c - a);
    }
  }
  direction = Vec3(0, 1, 0);
  return Vec3(0.0f);
}

void ParticleEffect::Emit(int count) {
  // SamplePoint reads the mesh and the last area total unchecked, so this test has to come first.
  if (shape == EmissionShape::Mesh && (!shapeMesh_ || areaTable_.empty() || areaTable_.back() <= 0))
    return;
  const Transform& t = GetTransform();
  // Particles over the maximum are dropped, not saved for later.
  for (int i = 0; i < count && GetParticleCount() < maxParticles; ++i) {
    Vec3 direction(0.0f);
    const Vec3 local = SamplePoint(direction);
    Particle p;
    p.position = t.TransformPoint(local);
    p.velocity = t.TransformDirection(direction) * startSpeed;
    p.color = startColor;
    p.size = startSize;
    p.lifetime = startLifetime;
    particles_.push_back(p);
  }
}

void ParticleEffect::Simulate(float deltaTime) {
  if (deltaTime < 0) return;
  for (Particle& p : particles_) {
    p.age += deltaTime;
    // Velocity changes before position: from rest, gravity of -10 over 0.1 s gives a speed of -1
    // and a move of -0.1.
    p.velocity += gravity * deltaTime;
    p.position += p.velocity * deltaTime;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  if (!emitting_) return;
  // Emit for the part of this step that lies inside the effect's duration.
  double window = deltaTime;
  // With duration 1, time 0.9 and a step of 0.25, only 0.1 s counts; at a rate of 20 that emits 2
  // particles.
  if (!looping) window = std::clamp(static_cast<double>(duration) - time_, 0.0, window);
  time_ += deltaTime;
  emitCarry_ += rateOverTime * window;
  // A little slack, so that frame times that do not add up exactly (1/60 s) still emit the
  // whole count of a second.
  const int count = static_cast<int>(std::floor(emitCarry_ + 1e-6));
  // The fraction carries over: 2.5 emits 2 and leaves 0.5 for the next step. The slack can leave
  // it slightly below zero, which keeps the long-run total right.
  emitCarry_ -= count;
  Emit(count);
  if (!looping && time_ >= static_cast<double>(duration) - 1e-6) emitting_ = false;
}

}  // namespace engine
