// Every template of the catalogue, checked as the application and the tool server use it: through
// its descriptor, from stored values to a printable solid.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ZeltoTemplates/Support/RegisteredTemplates.hpp"

namespace zelto {

namespace {

bool hasBlockingIssue(const std::vector<ValidationIssue>& issues) {
  return std::any_of(issues.begin(), issues.end(), [](const ValidationIssue& issue) {
    return issue.severity == ValidationIssue::Severity::blocking;
  });
}

class TemplateConformanceTests : public testing::RegisteredTemplateTest {};

// The form names exactly the parameters the template reads: its defaults read as the template's
// parameters, and without any one of its fields they no longer do. Values that do not read are
// described by the template's bare name.
TEST_P(TemplateConformanceTests, TheFormNamesExactlyTheParametersTheTemplateReads) {
  const ParameterValues defaults = descriptor.schema().defaults();
  ASSERT_NE(descriptor.shortDescription(defaults), descriptor.localizedName());
  for (const ParameterField& field : descriptor.schema().fields) {
    ParameterValues values = defaults;
    values.set(field.key, std::nullopt);
    EXPECT_EQ(descriptor.shortDescription(values), descriptor.localizedName()) << field.key;
  }
}

TEST_P(TemplateConformanceTests, TheFormDefaultsAreReadableAndValid) {
  const std::vector<ValidationIssue> issues =
      descriptor.validate(descriptor.schema().defaults(), PrintProfile::standard());
  EXPECT_FALSE(hasBlockingIssue(issues));
}

TEST_P(TemplateConformanceTests, EveryExampleIsStoredAndTitled) {
  EXPECT_FALSE(descriptor.examples().empty());
  EXPECT_EQ(descriptor.exampleTitles().size(), descriptor.examples().size());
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
  expectEveryExamplePrintable(descriptor, PrintProfile::standard());
}

// The profile settings that change most builds: bevelled bottom edges and polygonal holes.
TEST_P(TemplateConformanceTests, EveryExampleBuildsWithBevelledEdgesAndPolyholes) {
  PrintProfile profile = PrintProfile::standard();
  profile.edgeRadius = 1;
  profile.polyholes = true;
  expectEveryExamplePrintable(descriptor, profile);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, TemplateConformanceTests, testing::registeredPositions(), testing::positionName);

}  // namespace
}  // namespace zelto
