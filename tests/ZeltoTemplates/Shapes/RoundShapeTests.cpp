// The cylinder, the cone and the frustum: forms, checks, texts and dimensions.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ZeltoTemplates/Shapes/ConeShape.hpp"
#include "ZeltoTemplates/Shapes/CylinderShape.hpp"
#include "ZeltoTemplates/Shapes/FrustumShape.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace roundShapeTests {

using namespace zelto::testing;

TEST(RoundShapeTests, FormDefaultsAreTheFirstExamples) {
  EXPECT_EQ(defaultParameters<CylinderShape>(), (CylinderShape::Parameters{30, 20}));
  EXPECT_EQ(defaultParameters<ConeShape>(), (ConeShape::Parameters{30, 30}));
  EXPECT_EQ(defaultParameters<FrustumShape>(), (FrustumShape::Parameters{40, 20, 30}));
  EXPECT_EQ(CylinderShape::examples().front(), defaultParameters<CylinderShape>());
  EXPECT_EQ(ConeShape::examples().front(), defaultParameters<ConeShape>());
  EXPECT_EQ(FrustumShape::examples().front(), defaultParameters<FrustumShape>());
}

TEST(RoundShapeTests, OnlyAFlareBeyond45DegreesIsReported) {
  const Lines overhang = {"topDiameter: Évasement de plus de 45° : la paroi surplombe. (warning)"};
  const struct {
    FrustumShape::Parameters parameters;
    Lines issues;
  } cases[] = {
      {{20, 50, 10}, overhang},                       // 10 < 15
      {{20, 40, 10}, {}},                             // exactly 45°
      {{20, 40, 9.99}, overhang}, {{80, 30, 1}, {}},  // narrowing, however steep
      {{30, 30, 1}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(PrintProfile::standard())), c.issues)
        << c.parameters.topDiameter.value << " " << c.parameters.height.value;
  }
  EXPECT_TRUE(CylinderShape::Parameters({1, 0.5}).validationIssues(PrintProfile::standard()).empty());
  EXPECT_TRUE(ConeShape::Parameters({300, 1}).validationIssues(PrintProfile::standard()).empty());
}

TEST(RoundShapeTests, TextsInTheCurrentLocale) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(CylinderShape::shortDescription({30, 20}).string(), "Cylindre Ø 30 × 20 mm");
  EXPECT_EQ(CylinderShape::shortDescription({12.5, 0.5}).string(), "Cylindre Ø 12,5 × 0,5 mm");
  EXPECT_EQ(ConeShape::shortDescription({30, 30}).string(), "Cône Ø 30 × 30 mm");
  EXPECT_EQ(FrustumShape::shortDescription({40, 20.5, 30}).string(), "Tronc de cône Ø 40 / 20,5 × 30 mm");
  const ScopedLocale english("en_US");
  EXPECT_EQ(ConeShape::shortDescription({2.5, 30}).string(), "Cône Ø 2.5 × 30 mm");
}

TEST(RoundShapeTests, TheFrustumDimensionsItsSmallerFace) {
  using Axis = FunctionalDimension::Axis;
  using View = FunctionalDimension::View;
  const auto diameter = [](double d, double z, const char* key) {
    return FunctionalDimension(Vector3D{-d / 2, 0, z}, Vector3D{d / 2, 0, z}, Axis::x, {View::front}, 1, false, key,
                               false, false, false, FunctionalDimension::Symbol::diameter, std::nullopt);
  };
  const PrintProfile& profile = PrintProfile::standard();
  EXPECT_EQ(FrustumShape::dimensions({40, 20, 30}, profile), (std::vector{diameter(20, 30, "topDiameter")}));
  EXPECT_EQ(FrustumShape::dimensions({20, 50, 10}, profile), (std::vector{diameter(20, 0, "bottomDiameter")}));
  EXPECT_TRUE(FrustumShape::dimensions({30, 30, 10}, profile).empty());
  EXPECT_TRUE(CylinderShape::dimensions(CylinderShape::Parameters{30, 20}, profile).empty());
  EXPECT_TRUE(ConeShape::dimensions(ConeShape::Parameters{30, 20}, profile).empty());
  EXPECT_EQ(FrustumShape::sectionPlane(FrustumShape::Parameters{40, 20, 30}, profile), std::nullopt);
}

TEST(RoundShapeTests, CylindersHaveTheVolumeOfTheirPolygon) {
  for (const CylinderShape::Parameters& cylinder : CylinderShape::examples()) {
    const Solid solid = CylinderShape::makeSolid(cylinder, PrintProfile::standard());
    const double r = cylinder.diameter.value / 2;
    expectPrintableBody(solid, 0);
    expectVolume(solid, standardCircleArea(r) * cylinder.height.value);
    expectBounds(solid, {-r, -r, 0}, {r, r, cylinder.height}, 1e-9 * r);
  }
}

// Volume of a stack of pieces: a straight band and a tapered body between similar polygons.
double frustumVolume(double bottomArea, double topArea, double height) {
  return height / 3 * (bottomArea + topArea + std::sqrt(bottomArea * topArea));
}

TEST(RoundShapeTests, ConesGetABandOnlyAboveEightLayers) {
  const double r = 10;
  const double base = standardCircleArea(r);
  const struct {
    double height;
    double layerHeight;
    double volume;
  } cases[] = {
      {1.6, 0.2, base * 1.6 / 3},               // eight layers: one cone
      {1.7, 0.2, base * 0.4 + base * 1.3 / 3},  // a 0.4 band under a 1.3 cone
      {30, 0.2, base * 0.4 + base * 29.6 / 3},
      {30, 0.3, base * 0.6 + base * 29.4 / 3},
  };
  for (const auto& c : cases) {
    PrintProfile profile = PrintProfile::standard();
    profile.layerHeight = c.layerHeight;
    const Solid solid = ConeShape::makeSolid({2 * r, c.height}, profile);
    expectPrintableBody(solid, 0);
    expectVolume(solid, c.volume, 1e-6);
    expectBounds(solid, {-r, -r, 0}, {r, r, c.height}, 1e-9 * r);
  }
}

TEST(RoundShapeTests, TheBandSitsAtTheWiderEnd) {
  const struct {
    FrustumShape::Parameters parameters;
    double volume;
    double wideZ;    // a height inside the band
    double narrowZ;  // a height near the narrow end
  } cases[] = {
      // Widening: a frustum 20 → 50 up to 9.6, the band of radius 25 above it. Both ends of a
      // frustum take the count of its larger radius.
      {{20, 50, 10},
       frustumVolume(polygonArea(112, 10), polygonArea(112, 25), 9.6) + polygonArea(112, 25) * 0.4,
       9.8,
       0.01},
      // Narrowing: the band of radius 20 on the bed, a frustum 40 → 20 above it.
      {{40, 20, 30},
       polygonArea(100, 20) * 0.4 + frustumVolume(polygonArea(100, 20), polygonArea(100, 10), 29.6),
       0.2,
       29.99},
      // Straight: a cylinder in two pieces.
      {{30, 30, 10}, standardCircleArea(15) * 10, 0.2, 9.99},
  };
  for (const auto& c : cases) {
    const Solid solid = FrustumShape::makeSolid(c.parameters, PrintProfile::standard());
    const double wide = std::max(c.parameters.bottomDiameter, c.parameters.topDiameter).value / 2;
    const double narrow = std::min(c.parameters.bottomDiameter, c.parameters.topDiameter).value / 2;
    expectPrintableBody(solid, 0);
    expectVolume(solid, c.volume, 1e-6);
    expectBounds(solid, {-wide, -wide, 0}, {wide, wide, c.parameters.height}, 1e-9 * wide);
    const auto band = solid.section(c.wideZ).bounds();
    const auto narrowEnd = solid.section(c.narrowZ).bounds();
    ASSERT_TRUE(band.has_value() && narrowEnd.has_value());
    EXPECT_NEAR(band->max.y.value, wide, 1e-6);
    EXPECT_NEAR(narrowEnd->max.y.value, narrow, 0.05);
  }
}

TEST(RoundShapeTests, AFrustumWithoutATopIsACone) {
  const Solid solid = FrustumShape::makeSolid({20, 0, 10}, PrintProfile::standard());
  expectPrintableBody(solid, 0);
  expectVolume(solid, standardCircleArea(10) * (0.4 + 9.6 / 3), 1e-6);
}

TEST(RoundShapeTests, ALayerHeightOfZeroLeavesTheBandWithoutHeight) {
  PrintProfile flat = PrintProfile::standard();
  flat.layerHeight = 0;
  EXPECT_EQ(refusalOf([&] {
              (void)ConeShape::makeSolid({30, 30}, flat);
            }),
            "height: doit être strictement positif (reçu 0.0 mm).");
  EXPECT_EQ(refusalOf([&] {
              (void)FrustumShape::makeSolid({30, 20, 30}, flat);
            }),
            "height: doit être strictement positif (reçu 0.0 mm).");
}

}  // namespace roundShapeTests
}  // namespace zelto
