// Every template of the catalogue, checked as the application and the tool server use it: through
// its descriptor, from stored values to a printable solid.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ZeltoTemplates/Support/TemplateCatalogue.hpp"
#include "ZeltoTemplates/Support/TemplateConformance.hpp"

namespace zelto {
namespace {

using testing::catalogue;
using testing::ConformanceEntry;

// Sorted: a form may show its fields in another order than the record declares them.
std::vector<std::string> sortedKeys(std::vector<std::string> keys) {
  std::sort(keys.begin(), keys.end());
  return keys;
}

std::vector<std::string> keysOf(const ParameterSchema& schema) {
  std::vector<std::string> keys;
  for (const ParameterField& field : schema.fields) {
    keys.push_back(field.key);
  }
  return sortedKeys(keys);
}

bool hasBlockingIssue(const std::vector<ValidationIssue>& issues) {
  return std::any_of(issues.begin(), issues.end(), [](const ValidationIssue& issue) {
    return issue.severity == ValidationIssue::Severity::blocking;
  });
}

class TemplateConformanceTests : public ::testing::TestWithParam<ConformanceEntry> {};

// As sets: a form may order its fields differently from the record.
TEST_P(TemplateConformanceTests, TheFormNamesEveryParameter) {
  EXPECT_EQ(keysOf(GetParam().descriptor.schema()), sortedKeys(GetParam().parameterKeys));
}

TEST_P(TemplateConformanceTests, TheFormDefaultsAreReadableAndValid) {
  const TemplateDescriptor& descriptor = GetParam().descriptor;
  const std::vector<ValidationIssue> issues =
      descriptor.validate(descriptor.schema().defaults(), PrintProfile::standard());
  EXPECT_FALSE(hasBlockingIssue(issues));
}

TEST_P(TemplateConformanceTests, EveryExampleIsStoredAndTitled) {
  const TemplateDescriptor& descriptor = GetParam().descriptor;
  EXPECT_GT(GetParam().exampleCount, 0u);
  EXPECT_EQ(descriptor.examples().size(), GetParam().exampleCount);
  EXPECT_EQ(descriptor.exampleTitles().size(), GetParam().exampleCount);
}

// Validates, builds and checks every example as the workspace would show it.
void expectEveryExamplePrintable(const TemplateDescriptor& descriptor, const PrintProfile& profile) {
  for (std::size_t i = 0; i < descriptor.examples().size(); ++i) {
    SCOPED_TRACE("example " + std::to_string(i + 1));
    const ParameterValues& example = descriptor.examples()[i];
    ASSERT_FALSE(hasBlockingIssue(descriptor.validate(example, profile)));
    const Solid solid = descriptor.build(example, profile);
    ASSERT_FALSE(solid.isEmpty());
    EXPECT_TRUE(solid.toMesh().isClosedManifold());
    EXPECT_GT(solid.volume().value, 0.0);
    const std::optional<BoundingBox> bounds = solid.boundingBox();
    ASSERT_TRUE(bounds.has_value());
    EXPECT_NEAR(bounds->min.z.value, 0.0, 1e-9);
  }
}

TEST_P(TemplateConformanceTests, EveryExampleBuildsAPrintableBodyOnTheBed) {
  expectEveryExamplePrintable(GetParam().descriptor, PrintProfile::standard());
}

// The profile settings that change most builds: bevelled bottom edges and polygonal holes.
TEST_P(TemplateConformanceTests, EveryExampleBuildsWithBevelledEdgesAndPolyholes) {
  PrintProfile profile = PrintProfile::standard();
  profile.edgeRadius = 1;
  profile.polyholes = true;
  expectEveryExamplePrintable(GetParam().descriptor, profile);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, TemplateConformanceTests, ::testing::ValuesIn(catalogue()),
                         testing::conformanceTestName);

}  // namespace
}  // namespace zelto
