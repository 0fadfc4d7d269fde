#include "engine/services/register_services_types.h"

#include "engine/reflect/type_registry.h"
#include "engine/services/language.h"

namespace engine {

void RegisterServicesTypes(TypeRegistry& registry) {
  registry.SetModule("Engine.Services");
  // Content names languages (localised labels) by name or number.
  registry.Enum<Language>("Engine.Language", LanguageNamesAndValues());
}

}  // namespace engine
