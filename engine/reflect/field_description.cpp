/*
 * Lists a type's fields along its base chain, reading defaults through each field's codec from one
 * temporary instance, and writes methods as call text.
 */
#include "engine/reflect/field_description.h"

#include <memory>

namespace engine {

std::vector<FieldDescription> DescribeFields(const TypeInfo& type) {
  // One default instance per call: components from their factory (detached, never woken), records
  // from theirs.
  std::unique_ptr<Component> component;
  std::shared_ptr<void> record;
  if (type.isComponent && type.factory) component = type.factory();
  if (type.isRecord && type.recordFactory) record = type.recordFactory();

  std::vector<FieldDescription> out;
  for (const TypeInfo* t = &type; t != nullptr; t = t->Base()) {
    void* self = nullptr;
    if (component && t->fromObject) self = t->fromObject(component.get());
    // A record's pointer is used only at its own level, as nothing here converts it to a base, so
    // fields a record inherits are listed without a default.
    if (record && t == &type) self = record.get();
    for (const FieldInfo& f : t->fields) {
      FieldDescription d;
      d.field = &f;
      d.declaringType = t;
      d.accepts = f.codec->Describe();
      if (f.range) d.range = f.range->DescribeBounds();
      // ToJson returns a value, so defaults outlive the instance.
      if (self != nullptr) d.defaultValue = f.codec->ToJson(f.access(self));
      out.push_back(std::move(d));
    }
  }
  return out;
}

std::string DescribeMethod(const MethodInfo& method) {
  if (method.argKind == "none") return method.name + "()";
  return method.name + "(" + method.DescribeArg() + ")";
}

}  // namespace engine
