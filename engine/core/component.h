#pragma once
// Component: a piece of behaviour or data on one SceneObject. Behaviour adds the enabled flag.
//
// Lifecycle (called by the engine, each call guarded: an exception is logged and the frame goes
// on). Overrides must be public so that the engine can see which phases a type implements; a
// type only joins the per-frame lists of the phases it overrides.
//   Awake      the first time the object is active in a scene's hierarchy (also when disabled)
//   OnEnable   when it becomes enabled and active; OnDisable when that ends
//   Start      once, before the first Update, only while enabled
//   Update / LateUpdate / FixedUpdate  every frame / after updates / every physics step
//   OnDestroy  when destroyed, if it had woken

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {

class SceneObject;
class Transform;
class Collider;
class Engine;
struct RoutineState;
class Routine;
class RoutineHandle;

/// Bits of the per-frame phases a component type implements.
enum PhaseBits : unsigned {
  kPhaseUpdate = 1u << 0,
  kPhaseLateUpdate = 1u << 1,
  kPhaseFixedUpdate = 1u << 2,
};

class Component : public Object {
 public:
  Component();
  ~Component() override;

  const std::string& GetName() const override;
  SceneObject& GetSceneObject() const { return *owner_; }
  Transform& GetTransform() const { return *transform_; }
  const std::string& GetTag() const;
  bool CompareTag(const std::string& tag) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  /// Enabled flag; always true for plain components. Behaviour makes it switchable.
  virtual bool IsEnabled() const { return true; }
  /// Enabled and on an object that is active in a scene's hierarchy.
  bool IsActiveAndEnabled() const;

  /// Execution order of the type: lower runs first in every phase (wake-up included).
  virtual int GetExecutionOrder() const { return 0; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDestroy() {}
  /// Trigger contact: `other` is the collider that touched a trigger of this object (or the
  /// trigger this object's collider touched).
  virtual void OnTriggerEnter(Collider& other);
  virtual void OnTriggerExit(Collider& other);
  /// Called on every component when the object's layer changes (physics refreshes filters).
  virtual void OnLayerChanged() {}

  /// The index of this component's concrete C++ type, the same for every component of that
  /// type in the process (see component_cast.h).
  int TypeIndex() const { return typeIndex_ >= 0 ? typeIndex_ : FindTypeIndex(); }

  /// Which per-frame phases this component implements (set when it is added).
  unsigned GetPhaseMask() const { return phaseMask_; }
  bool HasAwoken() const { return awoken_; }
  bool HasStarted() const { return started_; }

 protected:
  friend class SceneObject;
  friend class Engine;
  friend class Behaviour;

  SceneObject* owner_ = nullptr;
  Transform* transform_ = nullptr;
  unsigned phaseMask_ = 0;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // enabled and active: registered with the engine's phase lists
  int phaseSlot_[3] = {-1, -1, -1};
  mutable int typeIndex_ = -1;  // found on first use: the constructor cannot know the type
  int FindTypeIndex() const;
};

/// A component with an enabled switch and routines.
class Behaviour : public Component {
 public:
  Behaviour();
  ~Behaviour() override;

  bool IsEnabled() const override { return enabled_; }
  /// Switches the component; OnEnable/OnDisable follow when the object is active.
  void SetEnabled(bool enabled);

  /// Number of routines of this behaviour that are still running.
  int RunningRoutineCount() const;
  /// Stops every routine of this behaviour.
  void StopAllRoutines();

 private:
  friend class Engine;
  friend class RoutineHandle;
  friend RoutineHandle StartRoutine(Behaviour& owner, Routine routine);
  bool enabled_ = true;
  // Routines owned by this behaviour (see engine/runtime/routine.h).
  std::vector<std::shared_ptr<RoutineState>> routines_;
};

/// Computes the phase bits a component type overrides.
template <class T>
constexpr unsigned PhaseMaskOf() {
  unsigned mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kPhaseUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
    mask |= kPhaseLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
    mask |= kPhaseFixedUpdate;
  return mask;
}

}  // namespace engine
