#include "ZeltoPrintCheck/PrintFinding.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ZeltoPrintCheck/MaterialData.hpp"
#include "ZeltoPrintCheck/PrintCheckThresholds.hpp"
#include "ZeltoPrintCheck/SlicingAssumptions.hpp"

namespace zelto {
namespace printFindingTests {

using Kind = PrintFinding::Kind;
using Level = PrintFinding::Level;

TEST(PrintFindingTests, KindsHaveTheirNamesAsRawValuesInReportOrder) {
  const char* names[] = {"invalidMesh", "exceedsBed", "thinWall", "thinLayer",    "overhang",
                         "bridge",      "cantilever", "island",   "smallContact", "orientation"};
  ASSERT_EQ(PrintFinding::allKinds.size(), std::size(names));
  for (std::size_t i = 0; i < PrintFinding::allKinds.size(); ++i) {
    EXPECT_EQ(rawValue(PrintFinding::allKinds[i]), names[i]);
    EXPECT_EQ(findingKindFromRawValue(names[i]), PrintFinding::allKinds[i]);
  }
  EXPECT_EQ(findingKindFromRawValue("ThinWall"), std::nullopt);
  EXPECT_EQ(findingKindFromRawValue(""), std::nullopt);
}

TEST(PrintFindingTests, LevelsRiseFromInfoToBlocking) {
  EXPECT_LT(Level::info, Level::warning);
  EXPECT_LT(Level::warning, Level::blocking);
  for (const std::int64_t raw : {0, 1, 2}) {
    ASSERT_TRUE(findingLevelFromRawValue(raw).has_value());
    EXPECT_EQ(rawValue(*findingLevelFromRawValue(raw)), raw);
  }
  for (const std::int64_t raw : {-1, 3, 100}) {
    EXPECT_EQ(findingLevelFromRawValue(raw), std::nullopt);
  }
}

PrintFinding wallFinding(const char* thickness, double area) {
  return {Kind::thinWall,
          Level::warning,
          LocalizedText::inDomain("ZeltoPrintCheck", "Paroi de %@ mm", {thickness}),
          LocalizedText::inDomain("ZeltoPrintCheck", "Épaissir"),
          {{Vector3D{1, 2, 3}, area, 0.5}}};
}

TEST(PrintFindingTests, EqualityAndHashingLookAtTheKeysNotTheNumbersOfTheTexts) {
  const PrintFinding half = wallFinding("0,5", 30);
  EXPECT_EQ(half, wallFinding("0,6", 30));
  EXPECT_EQ(std::hash<PrintFinding>{}(half), std::hash<PrintFinding>{}(wallFinding("0,6", 30)));
  EXPECT_NE(half, wallFinding("0,5", 31));
  PrintFinding otherKey = half;
  otherKey.title = LocalizedText::inDomain("ZeltoPrintCheck", "Paroi fine de %@ mm", {"0,5"});
  EXPECT_NE(half, otherKey);
  PrintFinding blocking = half;
  blocking.level = Level::blocking;
  EXPECT_NE(half, blocking);
  EXPECT_EQ(half.id(), Kind::thinWall);
}

TEST(PrintSettingsTests, StandardThresholdsAssumptionsAndDensities) {
  const PrintCheckThresholds thresholds = PrintCheckThresholds::standard();
  EXPECT_EQ(thresholds.overhangAngle, 45);
  EXPECT_EQ(thresholds.bridgeInfo, 10);
  EXPECT_EQ(thresholds.bridgeWarning, 30);
  EXPECT_EQ(thresholds.cantileverIgnored, 2);
  EXPECT_EQ(thresholds.negligibleArea, 2);
  EXPECT_EQ(thresholds, PrintCheckThresholds{});

  const SlicingAssumptions assumptions = SlicingAssumptions::standard();
  EXPECT_EQ(assumptions.perimeters, 2);
  EXPECT_EQ(assumptions.infill, 0.15);
  EXPECT_EQ(assumptions.speed, 60);
  EXPECT_EQ(assumptions, SlicingAssumptions{});

  EXPECT_EQ(MaterialData::density(Material::pla), 1.24);
  EXPECT_EQ(MaterialData::density(Material::petg), 1.27);
  EXPECT_EQ(MaterialData::density(Material::abs), 1.04);
  EXPECT_EQ(MaterialData::density(Material::tpu), 1.21);
}

}  // namespace printFindingTests
}  // namespace zelto
