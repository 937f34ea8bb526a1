// Every template of the catalogue, checked as the application and the tool server use it: through
// its descriptor, from stored values to a printable solid.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ZeltoTemplates/Bricks/Brick.hpp"
#include "ZeltoTemplates/Bricks/BrickAdapter.hpp"
#include "ZeltoTemplates/Bricks/BrickBookend.hpp"
#include "ZeltoTemplates/Bricks/BrickBox.hpp"
#include "ZeltoTemplates/Bricks/BrickPencilCup.hpp"
#include "ZeltoTemplates/Fixings/AngleBracket.hpp"
#include "ZeltoTemplates/Fixings/Bushing.hpp"
#include "ZeltoTemplates/Fixings/CableClip.hpp"
#include "ZeltoTemplates/Fixings/CableGuide.hpp"
#include "ZeltoTemplates/Fixings/InsertBoss.hpp"
#include "ZeltoTemplates/Fixings/PerforatedPlate.hpp"
#include "ZeltoTemplates/Fixings/Shim.hpp"
#include "ZeltoTemplates/Fixings/SnapClip.hpp"
#include "ZeltoTemplates/Fixings/Spacer.hpp"
#include "ZeltoTemplates/Fixings/TubeCap.hpp"
#include "ZeltoTemplates/Fixings/TubePlug.hpp"
#include "ZeltoTemplates/Fixings/UBracket.hpp"
#include "ZeltoTemplates/Fixings/WallHook.hpp"
#include "ZeltoTemplates/Fixings/Washer.hpp"
#include "ZeltoTemplates/Home/CalibrationCoupon.hpp"
#include "ZeltoTemplates/Home/DoorStop.hpp"
#include "ZeltoTemplates/Home/Funnel.hpp"
#include "ZeltoTemplates/Home/PhoneStand.hpp"
#include "ZeltoTemplates/Home/Planter.hpp"
#include "ZeltoTemplates/Mechanisms/GroovedPulley.hpp"
#include "ZeltoTemplates/Mechanisms/SpurGear.hpp"
#include "ZeltoTemplates/Shapes/BlockShape.hpp"
#include "ZeltoTemplates/Shapes/CapsuleShape.hpp"
#include "ZeltoTemplates/Shapes/ConeShape.hpp"
#include "ZeltoTemplates/Shapes/CylinderShape.hpp"
#include "ZeltoTemplates/Shapes/DraftedExtrusion.hpp"
#include "ZeltoTemplates/Shapes/EllipsoidShape.hpp"
#include "ZeltoTemplates/Shapes/FlatRingShape.hpp"
#include "ZeltoTemplates/Shapes/FrustumShape.hpp"
#include "ZeltoTemplates/Shapes/HexagonalPrismShape.hpp"
#include "ZeltoTemplates/Shapes/ProfileExtrusion.hpp"
#include "ZeltoTemplates/Shapes/ProfileRevolution.hpp"
#include "ZeltoTemplates/Shapes/PyramidShape.hpp"
#include "ZeltoTemplates/Shapes/SphereShape.hpp"
#include "ZeltoTemplates/Shapes/StructuralProfile.hpp"
#include "ZeltoTemplates/Shapes/TriangularPrismShape.hpp"
#include "ZeltoTemplates/Shapes/TubeShape.hpp"
#include "ZeltoTemplates/Shapes/WedgeShape.hpp"
#include "ZeltoTemplates/Storage/BatteryTray.hpp"
#include "ZeltoTemplates/Storage/CompartmentBox.hpp"
#include "ZeltoTemplates/Storage/DrawerCabinet.hpp"
#include "ZeltoTemplates/Storage/GridfinityBaseplate.hpp"
#include "ZeltoTemplates/Storage/GridfinityBin.hpp"
#include "ZeltoTemplates/Storage/GridfinityLabel.hpp"
#include "ZeltoTemplates/Storage/HingedBox.hpp"
#include "ZeltoTemplates/Storage/LidBox.hpp"
#include "ZeltoTemplates/Storage/Tray.hpp"
#include "ZeltoTemplates/Support/TemplateConformance.hpp"

namespace zelto {
namespace {

using testing::ConformanceEntry;
using testing::conformanceEntry;

std::vector<ConformanceEntry> catalogue() {
  return {
      conformanceEntry<BlockShape>(),
      conformanceEntry<CylinderShape>(),
      conformanceEntry<TubeShape>(),
      conformanceEntry<ConeShape>(),
      conformanceEntry<FrustumShape>(),
      conformanceEntry<FlatRingShape>(),
      conformanceEntry<WedgeShape>(),
      conformanceEntry<SphereShape>(),
      conformanceEntry<CapsuleShape>(),
      conformanceEntry<EllipsoidShape>(),
      conformanceEntry<HexagonalPrismShape>(),
      conformanceEntry<TriangularPrismShape>(),
      conformanceEntry<PyramidShape>(),
      conformanceEntry<ProfileExtrusion>(),
      conformanceEntry<DraftedExtrusion>(),
      conformanceEntry<ProfileRevolution>(),
      conformanceEntry<StructuralProfile>(),
      conformanceEntry<GridfinityBin>(),
      conformanceEntry<Washer>(),
      conformanceEntry<Spacer>(),
      conformanceEntry<InsertBoss>(),
      conformanceEntry<Bushing>(),
      conformanceEntry<AngleBracket>(),
      conformanceEntry<LidBox>(),
      conformanceEntry<CableClip>(),
      conformanceEntry<CableGuide>(),
      conformanceEntry<UBracket>(),
      conformanceEntry<Shim>(),
      conformanceEntry<TubePlug>(),
      conformanceEntry<TubeCap>(),
      conformanceEntry<SnapClip>(),
      conformanceEntry<WallHook>(),
      conformanceEntry<GridfinityBaseplate>(),
      conformanceEntry<GridfinityLabel>(),
      conformanceEntry<Tray>(),
      conformanceEntry<CompartmentBox>(),
      conformanceEntry<BatteryTray>(),
      conformanceEntry<HingedBox>(),
      conformanceEntry<DrawerCabinet>(),
      conformanceEntry<PerforatedPlate>(),
      conformanceEntry<CalibrationCoupon>(),
      conformanceEntry<SpurGear>(),
      conformanceEntry<GroovedPulley>(),
      conformanceEntry<PhoneStand>(),
      conformanceEntry<DoorStop>(),
      conformanceEntry<Funnel>(),
      conformanceEntry<Planter>(),
      conformanceEntry<Brick>(),
      conformanceEntry<BrickBox>(),
      conformanceEntry<BrickPencilCup>(),
      conformanceEntry<BrickBookend>(),
      conformanceEntry<BrickAdapter>(),
  };
}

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

// The defaults first, unless an example repeats them, then every example: what a user sees when
// opening the template or one of its examples.
std::vector<std::pair<std::string, ParameterValues>> shownValueSets(const TemplateDescriptor& descriptor) {
  const std::vector<ParameterValues>& examples = descriptor.examples();
  std::vector<std::pair<std::string, ParameterValues>> sets;
  const ParameterValues defaults = descriptor.schema().defaults();
  if (std::find(examples.begin(), examples.end(), defaults) == examples.end()) sets.emplace_back("defaults", defaults);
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
      EXPECT_EQ(mesh.bodies().size(), 1u) << "bodies of " << descriptor.id().rawValue;
    }
    EXPECT_GT(solid.volume().value, 0.0);
    const std::optional<BoundingBox> bounds = solid.boundingBox();
    ASSERT_TRUE(bounds.has_value());
    EXPECT_NEAR(bounds->min.z.value, 0.0, 1e-9);
  }
}

TEST_P(TemplateConformanceTests, EveryValueSetBuildsAPrintableBodyOnTheBed) {
  expectEveryValueSetPrintable(GetParam().descriptor, PrintProfile::standard());
}

// The profile settings that change most builds: bevelled bottom edges, polygonal and compensated
// holes.
TEST_P(TemplateConformanceTests, EveryValueSetBuildsWithBevelledEdgesAndCompensatedPolyholes) {
  PrintProfile profile = PrintProfile::standard();
  profile.edgeRadius = 1;
  profile.polyholes = true;
  profile.holeCompensation = Millimeters(0.2);
  expectEveryValueSetPrintable(GetParam().descriptor, profile);
}

std::string entryName(const ::testing::TestParamInfo<ConformanceEntry>& info) {
  std::string name = info.param.descriptor.id().rawValue;
  std::replace(name.begin(), name.end(), '.', '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, TemplateConformanceTests, ::testing::ValuesIn(catalogue()), entryName);

}  // namespace
}  // namespace zelto
