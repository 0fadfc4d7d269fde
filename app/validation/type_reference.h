#pragma once
// The type reference generated from the registry: every registered type with its fields (the
// JSON each accepts, its default, its range, the type that declares it) and its methods callable
// by name (with their argument), as plain text for `sightline types --fields` and as the
// Markdown of docs/types.md (`sightline types --markdown`).

#include <ostream>

#include "engine/reflect/type_registry.h"

namespace app {

/// Writes one type's fields and methods as indented text lines.
void WriteTypeFields(const engine::TypeInfo& type, std::ostream& out);

/// Writes the reference of every registered type and enumeration as a Markdown document.
void WriteTypesMarkdown(const engine::TypeRegistry& registry, std::ostream& out);

}  // namespace app
