// Every template of the catalogue, checked as the application and the tool server use it: through
// its descriptor, from stored values to a printable solid.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace zelto {

namespace {

// The catalogue, then the image templates bound to their demonstration pictures. Tests take a
// position and look the template up when they run: registering them must not build the registry,
// whose first use has tests of its own.
constexpr std::size_t catalogueSize = 61;
constexpr std::size_t imageTemplateCount = 1;

TemplateDescriptor registeredTemplate(std::size_t position) {
  return position < catalogueSize ? TemplateRegistry::all().at(position)
                                  : TemplateRegistry::imageTemplates().at(position - catalogueSize);
}

bool hasBlockingIssue(const std::vector<ValidationIssue>& issues) {
  return std::any_of(issues.begin(), issues.end(), [](const ValidationIssue& issue) {
    return issue.severity == ValidationIssue::Severity::blocking;
  });
}

class TemplateConformanceTests : public ::testing::TestWithParam<std::size_t> {
 protected:
  void SetUp() override { trace_.emplace(__FILE__, __LINE__, descriptor.id().rawValue); }

  const TemplateDescriptor descriptor = registeredTemplate(GetParam());

 private:
  std::optional<::testing::ScopedTrace> trace_;
};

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

std::string entryName(const ::testing::TestParamInfo<std::size_t>& info) {
  return "position" + std::to_string(info.param);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, TemplateConformanceTests,
                         ::testing::Range<std::size_t>(0, catalogueSize + imageTemplateCount), entryName);

}  // namespace
}  // namespace zelto
