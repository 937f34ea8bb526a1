#pragma once

// The checks every catalogue template must pass, whatever it builds. A template joins them by
// adding `conformanceEntry<ItsType>()` to the table of TemplateCatalogue.hpp.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "ZeltoTemplates/Catalogue/TemplateDescriptor.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto::testing {

struct ConformanceEntry {
  TemplateDescriptor descriptor;
  std::vector<std::string> parameterKeys;  // the keys of the template's parameter record, in order
  std::size_t exampleCount;                // how many examples the template itself declares
};

// Test names and failures show the template's identifier.
inline void PrintTo(const ConformanceEntry& entry, std::ostream* out) { *out << entry.descriptor.id().rawValue; }

// The identifier as a test name: dots become underscores.
inline std::string conformanceTestName(const ::testing::TestParamInfo<ConformanceEntry>& info) {
  std::string name = info.param.descriptor.id().rawValue;
  std::replace(name.begin(), name.end(), '.', '_');
  return name;
}

// An image template's entry is its descriptor bound to its demonstration picture.
template <TemplateDescribing T>
ConformanceEntry conformanceEntry() {
  return {descriptor<T>(), recordKeys<typename T::Parameters>(), T::examples().size()};
}

}  // namespace zelto::testing
