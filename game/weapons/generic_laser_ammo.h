#pragma once
// GenericLaserAmmo: ammunition drawn as a beam line. Each flight spawns a copy of the beam
// template under the piece's own parent; the flight end removes it.
//
// The beam is kept in a slot shared with any delayed work on it (the fades of the beam lasers),
// so that work still reaches the beam after the piece has destroyed itself.

#include <memory>

#include "engine/core/ref.h"
#include "engine/render/line_renderer.h"
#include "game/weapons/generic_ammo.h"

namespace Weapon::Ammo {

class GenericLaserAmmo : public GenericAmmo {
 public:
  /// Authored: the template of the beam line.
  engine::Ref<engine::LineRenderer> beamTemplate;

  GenericLaserAmmo();
  ~GenericLaserAmmo() override;

  /// The spawned beam of the current flight (empty when none or already removed).
  engine::LineRenderer* Beam() const { return beam_->Get(); }

 protected:
  using BeamSlot = std::shared_ptr<engine::Ref<engine::LineRenderer>>;

  /// Replaces the beam with a fresh copy of the template, then flies as GenericAmmo.
  void Fly(const engine::Vec3& from, const engine::Vec3& dest) override;
  /// Removes the beam.
  void OnFlyEnd() override;

  /// Destroys the scene object of the beam that `slot` holds, if any.
  static void DestroyBeam(const BeamSlot& slot);
  /// After `lifetime` seconds of real time, if the beam still exists, fades its colour's alpha
  /// to 0 over `lifetime` seconds (scaled time, in-expo) and then removes it.
  void FadeOutBeam(float lifetime) const;
  /// Makes the beam a line of exactly the two points `from` and `dest`.
  void SetBeamLine(const engine::Vec3& from, const engine::Vec3& dest) const;

 private:
  BeamSlot beam_;
};

}  // namespace Weapon::Ammo
