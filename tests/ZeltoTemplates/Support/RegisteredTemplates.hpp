#pragma once

// Every registered template by position, for tests that run once per template: the catalogue,
// then the image templates bound to their demonstration pictures. Suites take a position and look
// the template up when they run, so that registering them does not build the registry: starting
// a test program stays cheap, and the registry's first use can be tested.

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>

#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace zelto::testing {

inline constexpr std::size_t catalogueSize = 61;
inline constexpr std::size_t registeredTemplateCount = catalogueSize + 1;

inline TemplateDescriptor registeredTemplate(std::size_t position) {
  return position < catalogueSize ? TemplateRegistry::all().at(position)
                                  : TemplateRegistry::imageTemplates().at(position - catalogueSize);
}

inline auto registeredPositions() { return ::testing::Range<std::size_t>(0, registeredTemplateCount); }

inline std::string positionName(const ::testing::TestParamInfo<std::size_t>& info) {
  return "position" + std::to_string(info.param);
}

// A suite over every registered template: `descriptor` is the template at the test's position, and
// failures name its identifier.
class RegisteredTemplateTest : public ::testing::TestWithParam<std::size_t> {
 protected:
  void SetUp() override { trace_.emplace(__FILE__, __LINE__, descriptor.id().rawValue); }

  const TemplateDescriptor descriptor = registeredTemplate(GetParam());

 private:
  std::optional<::testing::ScopedTrace> trace_;
};

}  // namespace zelto::testing
