// The print check of every registered template's default part: the report's shape holds, and a
// suggested resting face is brought down by the turns the report names.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ZeltoGeometry/Mesh.hpp"
#include "ZeltoPrintCheck/PrintCheck.hpp"
#include "ZeltoPrintCheck/Support/CheckerSupport.hpp"
#include "ZeltoTemplates/Support/RegisteredTemplates.hpp"

namespace zelto {
namespace templatePrintCheckTests {

using testing::turned;

class TemplatePrintCheckTests : public testing::RegisteredTemplateTest {};

TEST_P(TemplatePrintCheckTests, TheDefaultPartGivesAWellFormedReport) {
  const Mesh mesh = descriptor.build(descriptor.schema().defaults(), PrintProfile::standard()).toMesh();
  const std::optional<BoundingBox> box = mesh.boundingBox();
  ASSERT_TRUE(box.has_value());
  const PrintReport report = PrintCheck::analyze(mesh, PrintProfile::standard(), PrintCheckThresholds::standard(),
                                                 SlicingAssumptions::standard());
  std::set<PrintFinding::Kind> kinds;
  // Region centres are area-weighted means of points of the part: inside its box up to rounding.
  const double slack = 1e-6;
  for (std::size_t i = 0; i < report.findings.size(); ++i) {
    const PrintFinding& finding = report.findings[i];
    EXPECT_TRUE(kinds.insert(finding.kind).second) << rawValue(finding.kind);
    if (i > 0) {
      const PrintFinding& before = report.findings[i - 1];
      EXPECT_TRUE(before.level > finding.level ||
                  (before.level == finding.level && static_cast<int>(before.kind) < static_cast<int>(finding.kind)));
    }
    for (const PrintFinding::Region& region : finding.regions) {
      EXPECT_GE(region.area, 0) << rawValue(finding.kind);
      EXPECT_GE(region.center.x.value, box->min.x.value - slack);
      EXPECT_LE(region.center.x.value, box->max.x.value + slack);
      EXPECT_GE(region.center.y.value, box->min.y.value - slack);
      EXPECT_LE(region.center.y.value, box->max.y.value + slack);
      EXPECT_GE(region.center.z.value, box->min.z.value - slack);
      EXPECT_LE(region.center.z.value, box->max.z.value + slack);
    }
  }
  EXPECT_GE(report.contactArea, 0);
  ASSERT_TRUE(report.orientation.has_value());
  const SuggestedOrientation& orientation = *report.orientation;
  EXPECT_GT(orientation.rotationX.value, -180);
  EXPECT_LE(orientation.rotationX.value, 180);
  EXPECT_GT(orientation.rotationY.value, -180);
  EXPECT_LE(orientation.rotationY.value, 180);
  if (!orientation.isCurrent) {
    // Whole degrees: within 1° of straight down.
    const Vector3 down = turned(orientation.normal, orientation);
    EXPECT_LT(down[2], -std::cos(3.141592653589793 / 180)) << down[0] << " " << down[1] << " " << down[2];
  }
}

// The standard printer, and the same with the 200 × 200 mm bed most printers have.
std::vector<PrintProfile> commonProfiles() {
  PrintProfile small = PrintProfile::standard();
  small.bedWidth = Millimeters(200);
  small.bedDepth = Millimeters(200);
  return {PrintProfile::standard(), small};
}

TEST_P(TemplatePrintCheckTests, DefaultsAndExamplesFitTheBedWithoutBlockingFindings) {
  std::vector<ParameterValues> valueSets{descriptor.schema().defaults()};
  valueSets.insert(valueSets.end(), descriptor.examples().begin(), descriptor.examples().end());
  for (const PrintProfile& profile : commonProfiles()) {
    for (std::size_t i = 0; i < valueSets.size(); ++i) {
      SCOPED_TRACE((i == 0 ? std::string("defaults") : "example " + std::to_string(i)) + " on a " +
                   std::to_string(profile.bedWidth.value) + " mm bed");
      const Mesh mesh = descriptor.build(valueSets[i], profile).toMesh();
      const std::optional<BoundingBox> box = mesh.boundingBox();
      ASSERT_TRUE(box.has_value());
      EXPECT_LE(box->max.x.value - box->min.x.value, profile.bedWidth.value);
      EXPECT_LE(box->max.y.value - box->min.y.value, profile.bedDepth.value);
      const PrintReport report =
          PrintCheck::analyze(mesh, profile, PrintCheckThresholds::standard(), SlicingAssumptions::standard());
      for (const PrintFinding& finding : report.findings) {
        EXPECT_NE(finding.kind, PrintFinding::Kind::exceedsBed) << finding.title.frenchString();
        std::string where;
        for (const PrintFinding::Region& region : finding.regions) {
          where += " at (" + std::to_string(region.center.x.value) + ", " + std::to_string(region.center.y.value) +
                   ", " + std::to_string(region.center.z.value) + ")";
        }
        EXPECT_NE(finding.level, PrintFinding::Level::blocking)
            << rawValue(finding.kind) << ": " << finding.title.frenchString() << where;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, TemplatePrintCheckTests, testing::registeredPositions(), testing::positionName);

}  // namespace templatePrintCheckTests
}  // namespace zelto
