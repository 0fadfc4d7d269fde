/*
 * Keeps a beam line beside the flight of a piece. Fly puts a new copy into the shared slot,
 * subclasses stretch it with SetBeamLine, and the flight end either destroys it or hands the slot
 * to FadeOutBeam.
 */
#include "game/weapons/generic_laser_ammo.h"

#include "engine/assets/instantiate.h"
#include "engine/runtime/engine.h"
#include "engine/tween/render_tweens.h"
#include "engine/tween/tweens.h"

namespace Weapon::Ammo {

GenericLaserAmmo::GenericLaserAmmo()
    : beam_(std::make_shared<engine::Ref<engine::LineRenderer>>()) {}

GenericLaserAmmo::~GenericLaserAmmo() = default;

void GenericLaserAmmo::Fly(const engine::Vec3& from, const engine::Vec3& dest) {
  DestroyBeam(beam_);
  if (const engine::LineRenderer* line = beamTemplate.Get())
    *beam_ =
        engine::Ref<engine::LineRenderer>(&engine::Instantiate(*line, GetTransform().GetParent()));
  else
    beam_->Reset();
  GenericAmmo::Fly(from, dest);
}

// A subclass that wants the beam to outlive the flight must override this without calling it.
void GenericLaserAmmo::OnFlyEnd() {
  DestroyBeam(beam_);
}

void GenericLaserAmmo::DestroyBeam(const BeamSlot& slot) {
  if (engine::LineRenderer* line = slot->Get()) engine::Destroy(&line->GetSceneObject());
}

void GenericLaserAmmo::FadeOutBeam(float lifetime) const {
  // The lambdas capture this copy of the pointer, not `this`, because FlightEnd destroys the piece
  // right after OnFlyEnd.
  BeamSlot slot = beam_;
  engine::tween::DelayedCall(
      lifetime,
      [slot, lifetime] {
        engine::LineRenderer* line = slot->Get();
        if (line == nullptr) return;
        // With a lifetime of 0.5, the fade starts 0.5 real seconds after the flight ends and takes
        // another 0.5 scaled seconds.
        engine::tween::LineFade(*line, 0.0f, lifetime)
            .SetEase(engine::tween::Ease::InExpo)
            .OnComplete([slot] { DestroyBeam(slot); });
      },
      engine::tween::TimeMode::Real);
}

void GenericLaserAmmo::SetBeamLine(const engine::Vec3& from, const engine::Vec3& dest) const {
  if (engine::LineRenderer* line = beam_->Get()) line->SetPositions({from, dest});
}

}  // namespace Weapon::Ammo
