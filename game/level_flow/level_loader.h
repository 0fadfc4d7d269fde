#pragma once
// LevelLoader<T>: spawns the level that the progress counters select. It looks a template up in
// the level catalogue, spawns a copy of it (at the template's own position and rotation, as a
// root of the active scene) and keeps the copy's level component as CurrentLevel; loading again
// first destroys the copy it holds. T is the game's level type (it derives from ALevel).
//
// A plain object: the composition root makes one per scene load, and the game loop receives it.

#include <memory>
#include <string>
#include <type_traits>

#include "engine/assets/instantiate.h"
#include "engine/core/errors.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/runtime/engine.h"
#include "game/level_flow/a_level.h"
#include "game/level_flow/levels.h"
#include "game/level_flow/progress_holder.h"

namespace Velmora::Leveling {

template <class T>
class LevelLoader {
  static_assert(std::is_base_of_v<ALevel, T>, "LevelLoader<T>: T must derive from ALevel");

 public:
  LevelLoader(engine::Ref<Levels> roomsData, std::shared_ptr<ProgressHolder> progressHolder)
      : roomsData_(std::move(roomsData)), progressHolder_(std::move(progressHolder)) {}
  LevelLoader(const LevelLoader&) = delete;
  LevelLoader& operator=(const LevelLoader&) = delete;

  /// The spawned level; empty until the first load and after UnloadCurrentLevel.
  const engine::Ref<T>& CurrentLevel() const { return currentLevel_; }
  const engine::Ref<Levels>& RoomsData() const { return roomsData_; }
  const std::shared_ptr<ProgressHolder>& ProgressHolderOf() const { return progressHolder_; }

  /// Destroys the level held (if it still exists), spawns a copy of the template at catalogue
  /// index `index` and calls its OnLevelLoaded with the template's object name. Throws
  /// engine::EngineError, spawning nothing, when the catalogue has no such level or the
  /// template's level is not a T.
  void LoadLevel(int index) {
    if (currentLevel_.Get() != nullptr) UnloadCurrentLevel();
    Levels* catalogue = roomsData_.Get();
    if (catalogue == nullptr) throw engine::EngineError("LevelLoader: there is no level catalogue");
    ALevel* original = catalogue->GetLevelByInd(index).Get();
    if (original == nullptr)
      throw engine::EngineError("LevelLoader: the level catalogue has no level at index " +
                                std::to_string(index));
    if (dynamic_cast<T*>(original) == nullptr)
      throw engine::EngineError("LevelLoader: the level template '" + original->GetName() +
                                "' is not of the game's level type");
    const engine::Transform& pose = original->GetTransform();
    ALevel& copy = engine::Instantiate(*original, pose.GetPosition(), pose.GetRotation());
    currentLevel_ = dynamic_cast<T*>(&copy);
    currentLevel_->OnLevelLoaded(original->GetSceneObject().GetName());
  }
  /// LoadLevel at the catalogue index the progress holder gives (GetCurrentLevel).
  void LoadLevel() {
    if (progressHolder_ == nullptr)
      throw engine::EngineError("LevelLoader: there is no progress holder");
    LoadLevel(progressHolder_->GetCurrentLevel());
  }
  /// Destroys the held level's scene object (at the end of the frame) and forgets it.
  void UnloadCurrentLevel() {
    if (T* level = currentLevel_.Get()) engine::Destroy(&level->GetSceneObject());
    currentLevel_.Reset();
  }

 private:
  engine::Ref<Levels> roomsData_;
  std::shared_ptr<ProgressHolder> progressHolder_;
  engine::Ref<T> currentLevel_;
};

}  // namespace Velmora::Leveling
