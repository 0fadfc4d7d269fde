#include "game/level_flow/lobby.h"

void Lobby::Awake() {
  heard_ = lobbyScenario;
  if (StepByStepScenario* scenario = heard_.Get())
    scenario->ScenarioEnd.Subscribe(this, &Lobby::OnLobbyScenarioEnd);
}

void Lobby::OnDestroy() {
  StopListening();
}

void Lobby::PlayScenario() {
  lobbyScenario->Run();
}

void Lobby::OnLobbyScenarioEnd() {
  // Once per scene load: a later run of the same scenario (its cursor never rewinds, so every
  // later start ends at once) is not a lobby end.
  StopListening();
  ScenarioEnd.Raise();
}

void Lobby::StopListening() {
  if (StepByStepScenario* scenario = heard_.Get())
    scenario->ScenarioEnd.Unsubscribe(this, &Lobby::OnLobbyScenarioEnd);
  heard_.Reset();
}
