// Every template of the catalogue, checked as the application and the tool server use it: through
// its descriptor, from stored values to a printable solid.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ZeltoTemplates/Support/RegisteredTemplates.hpp"

namespace zelto {

namespace templateConformanceTests {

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

// The defaults first, unless an example repeats them, then every example: what a user sees when
// opening the template or one of its examples.
std::vector<std::pair<std::string, ParameterValues>> shownValueSets(const TemplateDescriptor& descriptor) {
  const std::vector<ParameterValues>& examples = descriptor.examples();
  std::vector<std::pair<std::string, ParameterValues>> sets;
  const ParameterValues defaults = descriptor.schema().defaults();
  if (std::find(examples.begin(), examples.end(), defaults) == examples.end()) {
    sets.emplace_back("defaults", defaults);
  }
  for (std::size_t i = 0; i < examples.size(); ++i) {
    sets.emplace_back("example " + std::to_string(i + 1), examples[i]);
  }
  return sets;
}

// The templates that lay several parts out on the bed on purpose; every other one prints as one
// connected body.
bool makesSeveralParts(const TemplateDescriptor& descriptor) {
  static const std::set<std::string> identifiers{
      "box.lid",       // the box and its lid side by side
      "box.hinged",    // the box upright, the lid upside down beside it
      "home.planter",  // the pot and its saucer
      "bricks.box",    // the box and its lid
      "mech.hinge",    // two leaves printed apart by the fit clearance
  };
  return identifiers.contains(descriptor.id().rawValue);
}

// Validates, builds and checks every shown value set as the workspace would, the mesh as a slicer
// reads it: equal positions are one vertex there.
void expectEveryValueSetPrintable(const TemplateDescriptor& descriptor, const PrintProfile& profile) {
  for (const auto& [name, values] : shownValueSets(descriptor)) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(hasBlockingIssue(descriptor.validate(values, profile)));
    const Solid solid = descriptor.build(values, profile);
    ASSERT_FALSE(solid.isEmpty());
    const Mesh mesh = solid.toMesh();
    EXPECT_TRUE(mesh.isClosedManifold());
    EXPECT_FALSE(mesh.hasZeroAreaTriangle());
    if (!makesSeveralParts(descriptor)) {
      EXPECT_EQ(mesh.bodies().size(), 1u);
    }
    EXPECT_GT(solid.volume().value, 0.0);
    const std::optional<BoundingBox> bounds = solid.boundingBox();
    ASSERT_TRUE(bounds.has_value());
    EXPECT_NEAR(bounds->min.z.value, 0.0, 1e-9);
  }
}

TEST_P(TemplateConformanceTests, EveryValueSetBuildsAPrintableBodyOnTheBed) {
  expectEveryValueSetPrintable(descriptor, PrintProfile::standard());
}

// The profile settings that change most builds: bevelled bottom edges, polygonal and compensated
// holes.
TEST_P(TemplateConformanceTests, EveryValueSetBuildsWithBevelledEdgesAndCompensatedPolyholes) {
  PrintProfile profile = PrintProfile::standard();
  profile.edgeRadius = 1;
  profile.polyholes = true;
  profile.holeCompensation = Millimeters(0.2);
  expectEveryValueSetPrintable(descriptor, profile);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, TemplateConformanceTests, testing::registeredPositions(), testing::positionName);

}  // namespace templateConformanceTests
}  // namespace zelto
