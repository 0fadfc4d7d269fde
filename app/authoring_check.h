#pragma once
// AuthoringCheck: what a game-rule check sees of one content file (its built objects, not
// started) and where it reports: each finding names the file and the JSON path of the component
// or field, as the loader's errors do.

#include <string>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/core/component.h"
#include "engine/reflect/content_error.h"

namespace app {

class AuthoringCheck {
 public:
  explicit AuthoringCheck(const engine::BuiltContent& content);

  const engine::BuiltContent& Content() const { return content_; }

  /// Every object of the file's hierarchies, template copies included, parents first.
  const std::vector<const engine::SceneObject*>& Objects() const { return objects_; }

  /// The components of type T that the file describes itself, in file order. Components that a
  /// placed template brings along are checked in the template's own file.
  template <class T>
  std::vector<const T*> Components() const {
    std::vector<const T*> found;
    for (const engine::Component* c : own_)
      if (const auto* t = dynamic_cast<const T*>(c)) found.push_back(t);
    return found;
  }

  /// The JSON path of `field` of `component` (entry `index` of a list field when not negative):
  /// the deepest of ".../fields/<field>/<index>", ".../fields/<field>" and the component's own
  /// path that the file writes.
  std::string FieldPath(const engine::Component& component, const std::string& field,
                        int index = -1) const;

  /// Reports a finding at `field` of `component` (see FieldPath; the component itself for an
  /// empty field).
  void Error(const engine::Component& component, const std::string& field, std::string message,
             int index = -1);
  void Warning(const engine::Component& component, const std::string& field, std::string message,
               int index = -1);

  /// The registered name of the object's type ("Enemy.BossEnemy").
  static std::string TypeName(const engine::Object& object);

  std::vector<engine::ContentError> errors;
  std::vector<engine::ContentError> warnings;

 private:
  bool Written(const std::string& pointer) const;

  const engine::BuiltContent& content_;
  std::vector<const engine::SceneObject*> objects_;
  std::vector<const engine::Component*> own_;
};

}  // namespace app
