#pragma once
// AuthoringRule: a requirement a component's authored content must meet, registered with the
// component's type so that it has one home, one severity and one wording. The same rule runs in
// two places: `sightline validate` runs it over the built (not started) objects of a content
// file and reports each finding at its file and JSON path; the engine runs it when the component
// wakes up as its object becomes active (CheckAtWakeUp), and logs each finding with the object's
// place in the hierarchy. A rule that only makes sense on a whole content file (a squad that is
// asleep before its level starts, every enemy of a level in a fought group) is registered
// RuleScope::ValidateOnly.
//
//   reg.Rule<GenericWeapon>("mag-size", engine::RuleSeverity::Error,
//                           "a weapon's magazine holds at least one shot",
//                           [](const GenericWeapon& w, engine::RuleReport& report) {
//                             if (w.magSize < 1) report.Flag("magSize", "the magazine is empty");
//                           });

#include <filesystem>
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class Component;
class SceneObject;
struct TypeInfo;

enum class RuleSeverity { Error, Warning };

/// Where a rule runs: in `sightline validate` and at the component's wake-up, or in validate
/// alone (for rules about the content as a file holds it, which the running scene no longer
/// shows: objects authored inactive have been woken, a level is placed in the main scene).
enum class RuleScope { ValidateAndWakeUp, ValidateOnly };

/// Where a rule reports its findings: a validation run (file and JSON path) or a wake-up (log).
class RuleReport {
 public:
  virtual ~RuleReport() = default;
  /// A finding at `field` of the component being checked (entry `index` of a list field when not
  /// negative; the component itself for an empty field).
  virtual void Flag(const std::string& field, std::string message, int index = -1) = 0;
  /// Every object the component is checked with (the content file's, or the running scene's),
  /// parents first.
  virtual const std::vector<const SceneObject*>& Objects() = 0;
  /// Where `object` is, as the reader of the findings looks for it (a JSON path or a hierarchy
  /// path).
  virtual std::string PlaceOf(const SceneObject& object) const = 0;
  /// Whether the component is part of a scene (a template checked on its own is not).
  virtual bool InScene() const = 0;
  /// The content folder the checked objects come from, when it is known (empty otherwise);
  /// paths of pictures and other files are relative to it.
  virtual std::filesystem::path ContentRoot() const { return {}; }
  /// Whether `relative` names no file in the content folder (false when the folder is unknown).
  bool MissingContentFile(const std::string& relative) const;
};

struct AuthoringRule {
  /// A short name, for the list in the documentation ("move-target").
  std::string name;
  RuleSeverity severity = RuleSeverity::Error;
  RuleScope scope = RuleScope::ValidateAndWakeUp;
  /// What the rule demands, in one sentence.
  std::string summary;
  /// The registered name of the type the rule belongs to (set at registration).
  std::string typeName;
  std::function<void(const Component&, RuleReport&)> check;
};

/// Runs every rule of the component's registered type and of its bases (base rules first) into
/// `report`, each rule's findings after a call to `onRule` with that rule.
void RunAuthoringRules(const Component& component, RuleReport& report,
                       const std::function<void(const AuthoringRule&)>& onRule);
/// The same for a component checked as the registered type `type`.
void RunAuthoringRules(const TypeInfo& type, const Component& component, RuleReport& report,
                       const std::function<void(const AuthoringRule&)>& onRule);

/// Runs the component's wake-up rules (its type's and its bases', leaving out the ValidateOnly
/// ones) on the content as authored, before its Awake: each finding is logged as an error or a
/// warning naming the object's place, the component's type and the field. The engine calls it
/// for every component that wakes as its object becomes active; one added to an active object
/// wakes inside AddComponent, before its caller can set its fields, and is not checked. A
/// run-time type that is not registered is not checked.
void CheckAtWakeUp(const Component& component);

/// Every registered rule, types in registration order.
std::vector<const AuthoringRule*> AllAuthoringRules();

}  // namespace engine
