#pragma once
// Lobby: the scene component that holds the lobby scenario, the short sequence (the character's
// walk into the level) played between the tutorial tap and the level's own scenario. It hears
// the end of that scenario once per scene load and passes it on as ScenarioEnd.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/scenario/step_by_step_scenario.h"

class Lobby : public engine::Behaviour {
 public:
  /// Authored: the lobby scenario.
  engine::Ref<StepByStepScenario> lobbyScenario;

  /// Raised when the lobby scenario has ended, the first time only.
  engine::Event<> ScenarioEnd;

  /// Starts the lobby scenario (StepByStepScenario::Run). The scenario may end inside this call.
  void PlayScenario();

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnLobbyScenarioEnd();
  void StopListening();

  // The scenario listened to, kept so that the reaction can leave it even after the field was
  // changed.
  engine::Ref<StepByStepScenario> heard_;
};
