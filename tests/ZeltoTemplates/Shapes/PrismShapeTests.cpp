// The hexagonal prism, the triangular prism and the pyramid.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "ZeltoTemplates/Shapes/HexagonalPrismShape.hpp"
#include "ZeltoTemplates/Shapes/PyramidShape.hpp"
#include "ZeltoTemplates/Shapes/TriangularPrismShape.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace prismShapeTests {

using namespace zelto::testing;
using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;
using Triangle = TriangularPrismShape::Triangle;
const double root3 = std::sqrt(3.0);

// A prismatoid between two parallel rectangles: h/6 (bottom + 4 middle + top).
double prismatoid(double bottomWidth, double bottomDepth, double topWidth, double topDepth, double height) {
  const double middle = (bottomWidth + topWidth) / 2 * (bottomDepth + topDepth) / 2;
  return height / 6 * (bottomWidth * bottomDepth + 4 * middle + topWidth * topDepth);
}

TEST(PrismShapeTests, FormDefaultsAreTheFirstExamples) {
  EXPECT_EQ(defaultParameters<HexagonalPrismShape>(), (HexagonalPrismShape::Parameters{20, 10}));
  EXPECT_EQ(defaultParameters<TriangularPrismShape>(),
            (TriangularPrismShape::Parameters{Triangle::equilateral, 30, 20, 10}));
  EXPECT_EQ(defaultParameters<PyramidShape>(), (PyramidShape::Parameters{40, 40, 0, 0, 30}));
  EXPECT_EQ(HexagonalPrismShape::examples().front(), defaultParameters<HexagonalPrismShape>());
  EXPECT_EQ(TriangularPrismShape::examples().front(), defaultParameters<TriangularPrismShape>());
  EXPECT_EQ(PyramidShape::examples().front(), defaultParameters<PyramidShape>());
}

TEST(PrismShapeTests, TheTriangleIsWrittenByItsRawValue) {
  const TriangularPrismShape::Parameters right{Triangle::right, 40, 30, 5};
  const nlohmann::json json = right;
  EXPECT_EQ(json.at("triangle"), "right");
  EXPECT_EQ(json.get<TriangularPrismShape::Parameters>(), right);
  for (const char* text :
       {R"({"triangle":"isosceles","side":40,"secondSide":30,"height":5})",
        R"({"triangle":"Right","side":40,"secondSide":30,"height":5})",
        R"({"triangle":1,"side":40,"secondSide":30,"height":5})", R"({"side":40,"secondSide":30,"height":5})"}) {
    EXPECT_ANY_THROW((void)nlohmann::json::parse(text).get<TriangularPrismShape::Parameters>()) << text;
  }
  // The second side shows only for a right triangle.
  const ParameterSchema schema = TriangularPrismShape::schema();
  const ParameterField* secondSide = schema.field("secondSide");
  ASSERT_NE(secondSide, nullptr);
  EXPECT_FALSE(secondSide->isVisible(schema.defaults()));
  EXPECT_TRUE(secondSide->isVisible(ParameterValues(right, schema)));
}

TEST(PrismShapeTests, OnlyAPyramidFlaringBeyond45DegreesIsFlagged) {
  const Lines overhang = {"topWidth: Évasement de plus de 45° : la paroi surplombe. (warning)"};
  const struct {
    PyramidShape::Parameters parameters;
    Lines issues;
  } cases[] = {
      {{20, 20, 60, 20, 15}, overhang},                             // flares 20 along X over 15
      {{20, 20, 60, 20, 20}, {}},                                   // exactly 45°
      {{20, 20, 20, 60, 15}, overhang},                             // along Y
      {{40, 20, 30, 40, 30}, {}},       {{20, 20, 0, 60, 5}, {}},   // pointed: the other top measure is not looked at
      {{20, 20, 60, 0, 5}, {}},         {{60, 40, 30, 20, 1}, {}},  // a top smaller than the base never overhangs
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(PrintProfile::standard())), c.issues)
        << c.parameters.topWidth.value << " " << c.parameters.topDepth.value << " " << c.parameters.height.value;
  }
  EXPECT_TRUE((HexagonalPrismShape::Parameters{2, 300}.validationIssues(PrintProfile::standard()).empty()));
  EXPECT_TRUE((TriangularPrismShape::Parameters{Triangle::right, 2, 250, 0.5}
                   .validationIssues(PrintProfile::standard())
                   .empty()));
}

TEST(PrismShapeTests, TextsInTheCurrentLocale) {
  const ScopedLocale french("fr_FR");
  const struct {
    LocalizedText text;
    std::string expected;
  } cases[] = {
      {HexagonalPrismShape::shortDescription({20, 10}), "Prisme hexagonal 20 sur plats × 10 mm"},
      {HexagonalPrismShape::shortDescription({13.5, 6}), "Prisme hexagonal 13,5 sur plats × 6 mm"},
      {TriangularPrismShape::shortDescription({Triangle::equilateral, 30, 20, 10}),
       "Prisme triangulaire de 30 mm × 10 mm"},
      {TriangularPrismShape::shortDescription({Triangle::right, 40, 30, 5}),
       "Prisme triangle rectangle 40 × 30 × 5 mm"},
      {PyramidShape::shortDescription({40, 40, 0, 0, 30}), "Pyramide 40 × 40 × 30 mm"},
      {PyramidShape::shortDescription({40, 40, 0, 10, 30}), "Pyramide 40 × 40 × 30 mm"},
      {PyramidShape::shortDescription({60, 40.5, 30, 20, 25}), "Tronc de pyramide 60 × 40,5 × 25 mm"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.text.string(), c.expected);
  }
  // The base is one inserted value.
  EXPECT_EQ(PyramidShape::shortDescription({60, 40, 30, 20, 25}).key(), "Tronc de pyramide %@ × %@ mm");
}

TEST(PrismShapeTests, DrawingDimensions) {
  const PrintProfile profile = PrintProfile::standard();
  EXPECT_EQ(HexagonalPrismShape::dimensions({20, 10}, profile),
            std::vector{FunctionalDimension(Vector3D{0, -10, 10}, Vector3D{0, 10, 10}, Axis::y, {View::top}, 1, false,
                                            "acrossFlats", false, false, false, std::nullopt, std::nullopt)});
  EXPECT_EQ(PyramidShape::dimensions({60, 40, 30, 20, 25}, profile),
            std::vector{FunctionalDimension(Vector3D{-15, 0, 25}, Vector3D{15, 0, 25}, Axis::x, {View::top}, 1, false,
                                            "topWidth", false, false, false, std::nullopt, std::nullopt)});
  EXPECT_TRUE(PyramidShape::dimensions({40, 40, 0, 0, 30}, profile).empty());
  EXPECT_TRUE(PyramidShape::dimensions({40, 40, 0, 10, 30}, profile).empty());
  EXPECT_TRUE(
      TriangularPrismShape::dimensions(TriangularPrismShape::Parameters{Triangle::right, 40, 30, 5}, profile).empty());
  EXPECT_EQ(HexagonalPrismShape::sectionPlane({20, 10}, profile), std::nullopt);
  EXPECT_EQ(PyramidShape::sectionPlane({60, 40, 30, 20, 25}, profile), std::nullopt);
}

TEST(PrismShapeTests, HexagonalPrismsLieFlatsAlongX) {
  for (const HexagonalPrismShape::Parameters& hex : HexagonalPrismShape::examples()) {
    const double af = hex.acrossFlats.value;
    const Solid solid = HexagonalPrismShape::makeSolid(hex, PrintProfile::standard());
    expectPrintableBody(solid, 0);
    expectVolume(solid, root3 / 2 * af * af * hex.height.value);
    // Corners on the X axis, 2 AF / √3 apart (23.094 for the default 20).
    expectBounds(solid, {-af / root3, -af / 2, 0}, {af / root3, af / 2, hex.height}, 1e-9 * af);
  }
}

TEST(PrismShapeTests, TriangularPrismsStandOrLieDown) {
  const struct {
    TriangularPrismShape::Parameters parameters;
    Vector3D min;
    Vector3D max;
    double volume;
  } cases[] = {
      // Equilateral, 2 A ≈ 779.4 not below 30 × 10: stands, centroid on the axis.
      {{Triangle::equilateral, 30, 20, 10}, {-15, -15 / root3, 0}, {15, 30 / root3, 10}, root3 / 4 * 900 * 10},
      // Laid down along Y on its 15 × 60 face, ridge at 15 √3 / 2.
      {{Triangle::equilateral, 15, 20, 60}, {-7.5, -30, 0}, {7.5, 30, 15 * root3 / 2}, root3 / 4 * 225 * 60},
      // Right triangles: down exactly when longer than the second side.
      {{Triangle::right, 40, 30, 5}, {-20, -15, 0}, {20, 15, 5}, 40 * 30 / 2 * 5},
      {{Triangle::right, 50, 50, 20}, {-25, -25, 0}, {25, 25, 20}, 50 * 50 / 2 * 20},
      {{Triangle::right, 20, 10, 10}, {-10, -5, 0}, {10, 5, 10}, 20 * 10 / 2 * 10},
      {{Triangle::right, 20, 10, 30}, {-10, -15, 0}, {10, 15, 10}, 20 * 10 / 2 * 30},
  };
  for (const auto& c : cases) {
    const Solid solid = TriangularPrismShape::makeSolid(c.parameters, PrintProfile::standard());
    expectPrintableBody(solid, 0);
    expectVolume(solid, c.volume);
    expectBounds(solid, c.min, c.max, 1e-9 * c.parameters.side.value);
  }
}

TEST(PrismShapeTests, ALaidRightPrismKeepsItsUprightLegAtTheLowX) {
  const Solid solid = TriangularPrismShape::makeSolid({Triangle::right, 20, 10, 30}, PrintProfile::standard());
  // Half way up, the sloping face falling towards +X has reached x = 0.
  const auto middle = solid.section(5).bounds();
  ASSERT_TRUE(middle.has_value());
  EXPECT_NEAR(middle->min.x.value, -10, 1e-9);
  EXPECT_NEAR(middle->max.x.value, 0, 1e-9);
  // The right angle of a standing one at (−20, −15): the section near the top is still that corner.
  const Solid standing = TriangularPrismShape::makeSolid({Triangle::right, 40, 30, 5}, PrintProfile::standard());
  const auto foot = standing.section(2.5).bounds();
  ASSERT_TRUE(foot.has_value());
  EXPECT_NEAR(foot->min.x.value, -20, 1e-9);
  EXPECT_NEAR(foot->min.y.value, -15, 1e-9);
}

// A convex prism of base `area` and `perimeter` whose bottom edges are bevelled at 45° by `c`: the
// base offset inward by d has the area A − P d + K d², K the sum of cot(α/2) over its corners.
double chamferedPrismVolume(double area, double perimeter, double cornerSum, double height, double c) {
  return area * height - (perimeter * c * c / 2 - cornerSum * c * c * c / 3);
}

PrintProfile withEdgeRadius(double radius) {
  PrintProfile profile = PrintProfile::standard();
  profile.edgeRadius = radius;
  return profile;
}

TEST(PrismShapeTests, StandingPrismsGetAClampedBottomChamfer) {
  const double pi = std::numbers::pi;
  const auto hexagon = [&](double af, double height, double edgeRadius, double chamfer) {
    const double sideLength = af / root3;
    const Solid solid = HexagonalPrismShape::makeSolid({af, height}, withEdgeRadius(edgeRadius));
    expectPrintableBody(solid, 0);
    expectVolume(solid, chamferedPrismVolume(root3 / 2 * af * af, 6 * sideLength, 2 * root3, height, chamfer), 1e-9);
    // The bevel narrows the bottom face by the chamfer on every side.
    const auto foot = solid.section(1e-6).bounds();
    ASSERT_TRUE(foot.has_value());
    EXPECT_NEAR(foot->max.y.value, af / 2 - chamfer, 1e-5) << af << " " << height << " " << edgeRadius;
  };
  hexagon(20, 10, 0, 0);
  hexagon(20, 10, 1, 1);
  hexagon(20, 10, 5, 10.0 / 3);  // a third of the height
  hexagon(2, 300, 1, 0.5);       // a quarter across the flats

  const auto triangle = [&](const TriangularPrismShape::Parameters& p, double edgeRadius, double area, double perimeter,
                            double cornerSum, double chamfer) {
    const Solid solid = TriangularPrismShape::makeSolid(p, withEdgeRadius(edgeRadius));
    expectPrintableBody(solid, 0);
    expectVolume(solid, chamferedPrismVolume(area, perimeter, cornerSum, p.height.value, chamfer), 1e-9);
  };
  // The hidden second side 20 sets the chamfer of the equilateral 30: 20 / 12.
  triangle({Triangle::equilateral, 30, 20, 10}, 2, root3 / 4 * 900, 90, 3 * root3, 20.0 / 12);
  triangle({Triangle::equilateral, 30, 40, 10}, 2, root3 / 4 * 900, 90, 3 * root3, 2);
  const double a = std::atan2(30.0, 40.0);  // the corner at (20, −15)
  const double rightCorners = 1 + 1 / std::tan(a / 2) + 1 / std::tan((pi / 2 - a) / 2);
  triangle({Triangle::right, 40, 30, 5}, 2, 600, 120, rightCorners, 5.0 / 3);
  triangle({Triangle::right, 40, 30, 5}, 0, 600, 120, rightCorners, 0);

  // Laid down: never chamfered.
  const Solid lying = TriangularPrismShape::makeSolid({Triangle::equilateral, 15, 20, 60}, withEdgeRadius(2));
  expectVolume(lying, root3 / 4 * 225 * 60);
  // Nor is the pyramid.
  expectVolume(PyramidShape::makeSolid({40, 40, 0, 0, 30}, withEdgeRadius(2)), 40 * 40 * 0.4 + 40 * 40 * 29.6 / 3);
}

TEST(PrismShapeTests, PyramidsStandOnASlabWhenTallEnough) {
  PrintProfile thick = PrintProfile::standard();
  thick.layerHeight = 0.3;
  const struct {
    PyramidShape::Parameters parameters;
    PrintProfile profile;
    double slab;  // 0 without a slab
  } cases[] = {
      {{40, 40, 0, 0, 30}, PrintProfile::standard(), 0.4},
      {{40, 40, 0, 0, 30}, thick, 0.6},
      {{60, 40, 30, 20, 25}, PrintProfile::standard(), 0.4},
      {{20, 20, 0, 0, 40}, PrintProfile::standard(), 0.4},
      {{80, 80, 50, 50, 15}, PrintProfile::standard(), 0.4},
      {{40, 40, 0, 0, 1.6}, PrintProfile::standard(), 0},  // not above four slabs
      {{40, 40, 0, 0, 1.7}, PrintProfile::standard(), 0.4},
      {{20, 20, 60, 20, 15}, PrintProfile::standard(), 0},    // wider on top along X
      {{40, 20, 30, 40, 30}, PrintProfile::standard(), 0.4},  // wider along Y only keeps it
  };
  for (const auto& c : cases) {
    const auto& p = c.parameters;
    const bool truncated = p.isTruncated();
    const double topWidth = truncated ? p.topWidth.value : 0;
    const double topDepth = truncated ? p.topDepth.value : 0;
    const double body = p.height.value - c.slab;
    const double volume = p.baseWidth.value * p.baseDepth.value * c.slab +
                          prismatoid(p.baseWidth.value, p.baseDepth.value, topWidth, topDepth, body);
    const Solid solid = PyramidShape::makeSolid(p, c.profile);
    expectPrintableBody(solid, 0);
    expectVolume(solid, volume, 1e-9);
    const double halfWidth = std::max(p.baseWidth.value, topWidth) / 2;
    const double halfDepth = std::max(p.baseDepth.value, topDepth) / 2;
    expectBounds(solid, {-halfWidth, -halfDepth, 0}, {halfWidth, halfDepth, p.height}, 1e-9);
    if (c.slab > 0) {
      // The slab's walls are upright: the full base just under its top.
      const auto slab = solid.section(c.slab - 0.01).bounds();
      ASSERT_TRUE(slab.has_value());
      EXPECT_NEAR(slab->max.x.value, p.baseWidth.value / 2, 1e-9);
      EXPECT_NEAR(slab->max.y.value, p.baseDepth.value / 2, 1e-9);
    }
  }
}

TEST(PrismShapeTests, APyramidWithoutLayersHasNoSlabToStandOn) {
  PrintProfile flat = PrintProfile::standard();
  flat.layerHeight = 0;
  EXPECT_EQ(refusalOf([&] {
              (void)PyramidShape::makeSolid({40, 40, 0, 0, 30}, flat);
            }),
            "height: doit être strictement positif (reçu 0.0 mm).");
  EXPECT_EQ(refusalOf([&] {
              (void)PyramidShape::makeSolid({60, 40, 30, 20, 25}, flat);
            }),
            "height: doit être strictement positif (reçu 0.0 mm).");
  // Wider on top along X: no slab, so it builds.
  const Solid flaring = PyramidShape::makeSolid({20, 20, 60, 20, 15}, flat);
  expectPrintableBody(flaring, 0);
  expectVolume(flaring, prismatoid(20, 20, 60, 20, 15));
}

TEST(PrismShapeTests, PrimitivesRefuseValuesOutsideTheForm) {
  const PrintProfile profile = PrintProfile::standard();
  EXPECT_EQ(refusalOf([&] {
              (void)HexagonalPrismShape::makeSolid({0, 10}, profile);
            }),
            "acrossFlats: doit être strictement positif (reçu 0.0 mm).");
  EXPECT_EQ(refusalOf([&] {
              (void)TriangularPrismShape::makeSolid({Triangle::equilateral, -1, 20, 10}, profile);
            }),
            "side: doit être strictement positif (reçu -1.0 mm).");
  EXPECT_EQ(refusalOf([&] {
              (void)TriangularPrismShape::makeSolid({Triangle::right, 20, 10, 0}, profile);
            }),
            "height: doit être strictement positif (reçu 0.0 mm).");
  EXPECT_EQ(refusalOf([&] {
              (void)PyramidShape::makeSolid({40, 0, 0, 0, 1}, profile);
            }),
            "baseDepth: doit être strictement positif (reçu 0.0 mm).");
}

}  // namespace prismShapeTests
}  // namespace zelto
