// Every authored number has a range: a field that holds numbers is registered with the numbers
// it accepts, or says that it takes any (positions, offsets, signed angles).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/validation/register_all_types.h"
#include "engine/reflect/type_registry.h"

namespace {

TEST(FieldRangeTest, EveryNumericFieldIsRegisteredWithItsRange) {
  app::RegisterAllTypes();
  std::vector<std::string> missing;
  for (const auto& type : engine::TypeRegistry::Global().Types())
    for (const engine::FieldInfo& field : type->fields)
      if (engine::HoldsNumbers(field.codec->Schema()) && !field.range)
        missing.push_back(type->fullName + "." + field.name);
  EXPECT_TRUE(missing.empty()) << missing.size() << " without a range, the first "
                               << (missing.empty() ? "" : missing.front());
}

}  // namespace
