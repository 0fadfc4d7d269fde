#pragma once
// The JSON Schema of scene and template files, generated from the registry
// (`sightline types --schema`, committed as docs/content.schema.json): editors that read JSON
// Schema complete component type names, field names, enumeration values and keys, show each
// field's description and default, and mark values outside a field's range.

#include <nlohmann/json.hpp>

#include "engine/reflect/type_registry.h"

namespace app {

/// The schema (draft 2020-12) of every content file the loader reads.
nlohmann::json ContentSchema(const engine::TypeRegistry& registry);

}  // namespace app
